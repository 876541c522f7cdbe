/*
 * Gets a Vorbis stream's rate and length, or the reason it is cut short, from Ogg page headers and
 * the first packet, decoding no sound. Both walks step from page to page by adding up a header,
 * its segment table and the body, and both follow the serial number of the first page. They part
 * on trouble: the length walk stops and answers from the pages it has, while the other tells a
 * file that ends too early from one that is damaged.
 */
#include "platform/formats/Ogg.h"

#include <cstring>

namespace formats {

namespace {

// Widening each byte before the shift keeps a high p[3] out of the sign bit of an int. The callers
// make sure the bytes are there.
std::uint32_t ReadLe32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t ReadLe64(const unsigned char* p) {
    return static_cast<std::uint64_t>(ReadLe32(p)) | static_cast<std::uint64_t>(ReadLe32(p + 4))
                                                         << 32;
}

} // namespace

bool ReadOggLength(const unsigned char* bytes, std::size_t size, std::uint32_t& rate,
                   std::uint64_t& samples, std::string& error) {
    constexpr std::size_t kPageHeader = 27;
    // A granule position of all ones marks a page on which no packet ends, so it gives no length.
    constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};
    std::size_t pos = 0;
    bool haveStream = false;
    std::uint32_t serial = 0;
    samples = 0;
    rate = 0;
    while (pos + kPageHeader <= size && std::memcmp(bytes + pos, "OggS", 4) == 0 &&
           bytes[pos + 4] == 0) {
        const std::uint64_t granule = ReadLe64(bytes + pos + 6);
        const std::uint32_t pageSerial = ReadLe32(bytes + pos + 14);
        const std::size_t segments = bytes[pos + 26];
        if (pos + kPageHeader + segments > size) {
            break;
        }
        std::size_t bodySize = 0;
        // The table holds one size byte per segment, and their sum is the body: 255, 255 and 10
        // make 520 bytes.
        for (std::size_t i = 0; i < segments; ++i) {
            bodySize += bytes[pos + kPageHeader + i];
        }
        const std::size_t body = pos + kPageHeader + segments;
        if (body + bodySize > size) {
            break;
        }
        if (!haveStream) {
            // Packet type 1, "vorbis", version (4), channels (1), rate (4), ...
            if (bodySize < 30 || bytes[body] != 1 ||
                std::memcmp(bytes + body + 1, "vorbis", 6) != 0) {
                break;
            }
            // The rate follows seven bytes of type and name, four of version and one of channels:
            // 7 + 4 + 1 = 12.
            rate = ReadLe32(bytes + body + 12);
            serial = pageSerial;
            haveStream = true;
        } else if (pageSerial == serial && granule != kNoGranule) {
            // The position is a running total, so each later page replaces the value and the last
            // one stands.
            samples = granule;
        }
        pos = body + bodySize;
    }
    if (!haveStream) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    if (rate == 0) {
        error = "the Vorbis header gives no sample rate";
        return false;
    }
    return true;
}

std::string OggCutShort(const unsigned char* bytes, std::size_t size) {
    constexpr std::size_t kPageHeader = 27;
    constexpr unsigned char kEndOfStream = 0x04;
    std::size_t pos = 0;
    bool first = true;
    bool ended = false;
    std::uint32_t serial = 0;
    // The walk leaves this loop only when the last page ends exactly at size. Empty input skips it
    // and is reported as lacking its last page.
    while (pos < size) {
        if (pos + kPageHeader > size) {
            return "the file is cut short (it ends inside an Ogg page)";
        }
        if (std::memcmp(bytes + pos, "OggS", 4) != 0 || bytes[pos + 4] != 0) {
            return ""; // damaged rather than cut: decoding tells
        }
        const std::size_t segments = bytes[pos + 26];
        if (pos + kPageHeader + segments > size) {
            return "the file is cut short (it ends inside an Ogg page)";
        }
        std::size_t bodySize = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            bodySize += bytes[pos + kPageHeader + i];
        }
        const std::size_t body = pos + kPageHeader + segments;
        if (body + bodySize > size) {
            return "the file is cut short (it ends inside an Ogg page)";
        }
        const std::uint32_t pageSerial = ReadLe32(bytes + pos + 14);
        if (first) {
            serial = pageSerial;
            first = false;
        }
        // Another stream's end mark does not count, as files may interleave several streams.
        if (pageSerial == serial && (bytes[pos + 5] & kEndOfStream) != 0) {
            ended = true;
        }
        pos = body + bodySize;
    }
    return ended ? "" : "the file is cut short (the sound's last Ogg page is missing)";
}

} // namespace formats
