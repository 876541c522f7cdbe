// Parsing TOML without exceptions (used by TomlText.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace toml {
inline namespace v3 {
class table;
}
} // namespace toml

namespace shell::toml_text {

// True with the table, or false with the line the parser stopped at and why.
bool TryParse(std::string_view text, const std::string& name, toml::table* table, std::size_t* line,
              std::string* why);

} // namespace shell::toml_text
