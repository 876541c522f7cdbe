#include "tools/replay/TraceJson.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 if there is none.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80;  // allowed range of the second byte (no overlong forms,
    unsigned char high = 0xBF; // no surrogates, nothing past U+10FFFF)
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

void AppendEscapedByte(std::string& out, unsigned char byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
    out += escaped;
}

} // namespace

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
            ++i;
            // A control character is escaped like a byte that is not UTF-8 (at the end).
            // NOLINTNEXTLINE(bugprone-branch-clone)
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendEscapedByte(out, byte);
            ++i;
        } else if (byte < 0x80) {
            out += c;
            ++i;
        } else if (const std::size_t length = Utf8SequenceLength(text, i)) {
            out.append(text, i, length);
            i += length;
        } else {
            // A byte that is not UTF-8 (a Shift-JIS name, say): escaped as the code point of
            // the same number, so the line stays valid JSON.
            AppendEscapedByte(out, byte);
            ++i;
        }
    }
    out += '"';
}

void AppendJsonInt(std::string& out, std::int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%" PRId64, value);
    out += text;
}

void AppendJsonFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    out += text;
}

void AppendJsonDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    out += text;
}

void AppendJsonColor(std::string& out, std::uint32_t color) {
    out += '[';
    AppendJsonInt(out, (color >> 16) & 0xFF);
    out += ',';
    AppendJsonInt(out, (color >> 8) & 0xFF);
    out += ',';
    AppendJsonInt(out, color & 0xFF);
    out += ']';
}
