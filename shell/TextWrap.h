// Breaking a line of text into lines no wider than a given width, for the shell's notes and the
// menus' message lines. The width of a piece of text comes from the caller (the font's measure).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace shell {

// Breaks at spaces, and after a '/' inside a long path; a word wider than `maxWidth` on its own
// is broken between characters. Never an empty list for non-empty text; "" gives {}.
std::vector<std::string> WrapText(const std::string& text, int maxWidth,
                                  const std::function<int(const std::string&)>& width);

} // namespace shell
