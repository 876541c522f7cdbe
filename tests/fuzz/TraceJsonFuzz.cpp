// The trace's JSON writers on any bytes: a line of strings and numbers built from the input is one
// valid JSON value in valid UTF-8, as a standard reader (nlohmann-json) takes it; well-formed text
// comes back as it went in, and every finite float and double reads back as the same value.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "tools/replay/TraceJson.h"

namespace {

// RFC 3629, written out separately from the writer's own check.
bool ValidUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t code = 0;
        std::size_t n = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F;
            n = 1;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F;
            n = 2;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07;
            n = 3;
        } else {
            return false;
        }
        if (i + n >= s.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (d & 0x3F);
        }
        const std::uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
        if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += n + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    float f = 0.0f;
    double d = 0.0;
    std::memcpy(&f, data, std::min(size, sizeof f));
    std::memcpy(&d, data, std::min(size, sizeof d));
    const auto whole = static_cast<std::int64_t>(static_cast<std::uint64_t>(size) *
                                                 0x9E3779B97F4A7C15ULL % 2000003) -
                       1000001;

    std::string line = "[";
    AppendJsonString(line, text);
    line += ',';
    AppendJsonFloat(line, f);
    line += ',';
    AppendJsonDouble(line, d);
    line += ',';
    AppendJsonInt(line, whole);
    line += ',';
    AppendJsonColor(line, static_cast<std::uint32_t>(whole));
    line += ']';

    if (!ValidUtf8(line)) {
        FuzzFailure("the line is not UTF-8: " + line);
    }
    const nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
    if (value.is_discarded() || !value.is_array() || value.size() != 5 || !value[0].is_string()) {
        FuzzFailure("the line is not one JSON array of five: " + line);
    }
    // Control characters go out as \u00XX escapes, which read back as the same bytes.
    if (ValidUtf8(text) && value[0].get<std::string>() != text) {
        FuzzFailure("well-formed text did not come back: " + line);
    }
    // Nine digits are far closer to the float than half its step, so the double read from them
    // rounds to the same float.
    const nlohmann::json& fv = value[1];
    if (std::isfinite(f) != fv.is_number() ||
        (std::isfinite(f) && static_cast<float>(fv.get<double>()) != f)) {
        FuzzFailure("the float did not come back: " + line);
    }
    const nlohmann::json& dv = value[2];
    if (std::isfinite(d) != dv.is_number() || (std::isfinite(d) && dv.get<double>() != d)) {
        FuzzFailure("the double did not come back: " + line);
    }
    return 0;
}
