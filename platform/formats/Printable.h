// Text from the data (file names, rows, words on a command line) made safe to print on a
// terminal: control characters, and bytes that are not UTF-8, could move the cursor, clear the
// screen or start a line of their own.
#pragma once

#include <string>

namespace formats {

// `text` with every control character (C0, DEL and the C1 range) and every byte that is not part
// of well-formed UTF-8 written as \xNN; everything else, other languages included, as it is.
// With `keepLineBreaks`, a newline stays one (for a message of several lines of our own).
std::string PrintableText(const std::string& text, bool keepLineBreaks = false);

} // namespace formats
