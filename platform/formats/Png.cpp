/*
 * Checks a PNG's structure chunk by chunk, without unpacking the picture. The signature is tested
 * first, then each chunk's length, checksum and place in the order, so that no field is read
 * before its chunk is known to be whole. The walk ends at the first fault or at IEND, and bytes
 * after IEND are not looked at.
 */
#include "platform/formats/Png.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace formats {

namespace {

std::uint32_t ReadBe32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// The CRC-32 that PNG uses, lowest bit first, with a table built on the first call. The register
// starts as all ones and is inverted at the end.
std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

bool Is(const unsigned char* type, const char* name) {
    return std::equal(type, type + 4, name);
}

} // namespace

bool IsPng(const unsigned char* bytes, std::size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return size >= 8 && std::equal(kSignature, kSignature + 8, bytes);
}

std::string CheckPng(const unsigned char* bytes, std::size_t size, int& width, int& height) {
    if (!IsPng(bytes, size)) {
        return "not a PNG file";
    }
    std::size_t at = 8;
    bool header = false;
    bool data = false;
    // Twelve bytes are the least a chunk takes: length, type and checksum, four each.
    while (at + 12 <= size) {
        const std::uint32_t length = ReadBe32(bytes + at);
        // Subtracting cannot wrap, as the loop has made sure of the 12 bytes. With 40 bytes and at
        // = 8, a length up to 20 fits.
        if (length > size - at - 12) {
            return "the file is cut short";
        }
        const unsigned char* type = bytes + at + 4;
        // The checksum covers the type and the data but not the length, hence length + 4.
        if (Crc32(type, length + 4) != ReadBe32(bytes + at + 8 + length)) {
            return "damaged data (checksum mismatch)";
        }
        const bool isHeader = Is(type, "IHDR");
        // Equal flags are the two bad cases: a second IHDR after the header, or another chunk
        // before it.
        if (header == isHeader) {
            return isHeader ? "two headers" : "no header";
        }
        if (isHeader) {
            if (length < 8) {
                return "a broken header";
            }
            const std::uint32_t w = ReadBe32(bytes + at + 8);
            const std::uint32_t h = ReadBe32(bytes + at + 12);
            if (w == 0 || h == 0 || w > 65535 || h > 65535) {
                return "a picture size of " + std::to_string(w) + " x " + std::to_string(h);
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            header = true;
        }
        data = data || Is(type, "IDAT");
        if (Is(type, "IEND")) {
            return data ? "" : "no picture data";
        }
        at += 12 + length;
    }
    return "the file is cut short";
}

} // namespace formats
