// Reading the shell's TOML files leniently (used by Settings.cpp and Records.cpp).
#pragma once

#include <toml++/toml.h>

#include <cstdint>
#include <string>
#include <vector>

namespace shell::toml_text {

// Parses text; a line the parser stops at is reported ("name:line: ...; the line is left
// out") and the text parsed again without it, until the rest reads. A broken table header
// leaves out the entries under it as well.
toml::table ParseLeniently(const std::string& text, const std::string& name,
                           std::vector<std::string>* warnings);

// "name:line: " for a node.
std::string Where(const std::string& name, const toml::node& node);

// A hexadecimal scan code as the files write it: 0x2C.
std::string Hex(int value);

} // namespace shell::toml_text
