// Font discovery: which faces a font file holds and the family names each answers to. Text.cpp
// draws with the faces found here; the data probe asks for the names.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace fonts {

struct FontBytes {
    std::vector<unsigned char> copy; // empty for the embedded font
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

struct FontFace {
    std::vector<std::string> families; // UTF-8, Windows and Unicode names first, each once
    std::shared_ptr<const FontBytes> bytes;
    long index = 0; // of the face within the file
};

// Adds every face in the bytes to `faces`; false with a reason when FreeType cannot read them.
bool ReadFontFaces(const std::shared_ptr<const FontBytes>& bytes, std::vector<FontFace>& faces,
                   std::string& error);

// The first face answering to the family name (ASCII letters match in either case), or null.
const FontFace* FindFontFace(const std::vector<FontFace>& faces, const char* family);

// The family names (name IDs 1 and 16, UTF-8) of every face in a font file's bytes, each once.
// False with a reason when FreeType cannot read them.
bool ReadFontFamilies(const unsigned char* data, std::size_t size,
                      std::vector<std::string>& families, std::string& error);

} // namespace fonts
