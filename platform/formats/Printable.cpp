/*
 * Makes text fit to show: printable ASCII and well-formed UTF-8 pass through, and any other byte
 * becomes \x with two hex digits. Bytes from 0x80 up are judged by SequenceLength, and a refused
 * one costs a single byte, so reading picks up again at the next.
 */
#include "platform/formats/Printable.h"

#include <cstddef>
#include <cstdint>

namespace formats {

namespace {

// The length of the well-formed UTF-8 sequence at text[i] (2 to 4 bytes), or 0.
std::size_t SequenceLength(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only begin overlong forms, and leads above F4 would pass 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    const std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    const bool controlC1 = code >= 0x80 && code <= 0x9F;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The least value for each length refuses overlong forms: E0 80 AF decodes to 0x2F, below
    // 0x800. C1 controls are well formed but not printable, so C2 85 comes out as \xc2\x85.
    if (code < least[length] || code > 0x10FFFF || surrogate || controlC1) {
        return 0;
    }
    return length;
}

} // namespace

std::string PrintableText(const std::string& text, bool keepLineBreaks) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte >= 0x20 && byte < 0x7F) || (keepLineBreaks && byte == '\n')) {
            out += text[i];
            ++i;
            continue;
        }
        const std::size_t length = byte >= 0x80 ? SequenceLength(text, i) : 0;
        if (length > 0) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0Fu];
        ++i;
    }
    return out;
}

} // namespace formats
