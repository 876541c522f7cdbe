// Reading the shell's TOML files leniently (used by Settings.cpp and Records.cpp).
#pragma once

#include <toml++/toml.h>

#include <string>
#include <vector>

namespace shell::toml_text {

// Parses text with toml++; where the parser stops, its position names the line in fault, which
// is reported ("name:line: ...; the line is left out") and the text parsed again without it. A
// broken table header leaves out the entries under it as well, and a value read across a line
// left out (a list that lost an element) goes too. After eight lines left out, the next stop
// ends the reading there: what comes before it is read, and one warning says the rest is not.
// A line nested deeper than the parser's stack allows (more than 64 dots) is left out unread.
toml::table ParseLeniently(const std::string& text, const std::string& name,
                           std::vector<std::string>* warnings);

// "name:line: " for a node.
std::string Where(const std::string& name, const toml::node& node);

} // namespace shell::toml_text
