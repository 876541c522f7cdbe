// Small JSON writers for the replay trace: each appends one value to a line being built.
#pragma once

#include <cstdint>
#include <string>

// A string in double quotes: well-formed UTF-8 kept as it is, '"' and '\\' escaped, control
// characters and bytes that are not UTF-8 as \u00XX.
void AppendJsonString(std::string& out, const std::string& text);
void AppendJsonInt(std::string& out, std::int64_t value);
// "%.9g": reading the text back as a 32-bit float gives the same value. JSON has no NaN or
// infinity, so those are written as null.
void AppendJsonFloat(std::string& out, float value);
// "%.17g", the double's exact value; null for NaN and infinity.
void AppendJsonDouble(std::string& out, double value);
// [r,g,b] of a 0x00RRGGBB colour.
void AppendJsonColor(std::string& out, std::uint32_t color);
