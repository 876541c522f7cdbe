// What the game demands of a PNG file before it decodes it: every chunk whole, every checksum
// right, one header first, picture data, and an end. The game's image loader and the data checker
// both ask here, so a picture the checker passes is one the game loads.
#pragma once

#include <cstddef>
#include <string>

namespace formats {

bool IsPng(const unsigned char* bytes, std::size_t size);

// Walks the chunks without decoding them: "" and the size from the header, or why the file is
// broken ("the file is cut short", "damaged data (checksum mismatch)", ...).
std::string CheckPng(const unsigned char* bytes, std::size_t size, int& width, int& height);

} // namespace formats
