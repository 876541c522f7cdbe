/*
 * Builds PNG files byte by byte, sets up and takes down the folder and platform a test runs in,
 * and reports what was drawn. Pixels pass through EncodePng, which makes the zlib stream, then
 * AssemblePng, which wraps it in chunks; WriteBytes puts the result on disk. OffscreenTest enters
 * a DataFolder before it starts the platform and ends the platform before leaving it, so relative
 * paths such as "file/x.png" land in that folder throughout. RecordingObserver keeps draw calls in
 * the order they arrive, while FindPainted reads the presented picture itself.
 */
#include "TestSupport.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testsupport {

namespace {

// Bitwise CRC-32 as PNG uses it, lowest bit first. Inverting on entry and on return lets an
// earlier result be passed as `crc` to carry on over more data.
std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is applied only when the bit shifted out was 1.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void PutBe32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// The length counts the data alone, but the CRC covers the type and the data, hence the joined
// `body`. `type` must have at least four characters.
void PutChunk(std::vector<unsigned char>& out, const char* type,
              const std::vector<unsigned char>& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, Crc32(body.data(), body.size()));
}

} // namespace

// `pixels` must hold width * height values, as the index is not checked.
std::vector<unsigned char> EncodePng(int width, int height, const Pixels& pixels) {
    std::vector<unsigned char> raw; // filter byte 0, then RGBA, per row
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
            raw.push_back(static_cast<unsigned char>(p >> 16));
            raw.push_back(static_cast<unsigned char>(p >> 8));
            raw.push_back(static_cast<unsigned char>(p));
            raw.push_back(static_cast<unsigned char>(p >> 24));
        }
    }
    // zlib stream of stored deflate blocks.
    std::vector<unsigned char> z = {0x78, 0x01};
    std::size_t at = 0;
    // A stored block has a 16-bit length, so it carries at most 65535 bytes. A 640 x 480 picture
    // is 480 * 2561 = 1229280 raw bytes: 18 full blocks and a last one of 49650. Testing at the
    // end still writes the one final block that an empty picture needs.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        // The length is followed by its ones' complement, also low byte first.
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 over the raw bytes, not the blocks. One opaque red pixel gives 0, 255, 0, 0, 255,
    // so a = 511, b = 1280 and the sum is 0x050001FF.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(z, (b << 16) | a);
    return AssemblePng(width, height, z);
}

std::vector<unsigned char> AssemblePng(int width, int height,
                                       const std::vector<unsigned char>& compressed) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<unsigned char> header;
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", compressed);
    PutChunk(png, "IEND", {});
    return png;
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WritePng(const std::string& path, int width, int height, const Pixels& pixels) {
    return WriteBytes(path, EncodePng(width, height, pixels));
}

DataFolder::DataFolder() {
    char cwd[PATH_MAX];
    previous_ = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "/";
    // mkdtemp fills in the Xs in place, so this has to be a writable array.
    char pattern[] = "/tmp/velk-platform-XXXXXX";
    const char* made = mkdtemp(pattern);
    root_ = made != nullptr ? made : "";
    std::filesystem::create_directories(root_ + "/file");
    if (chdir(root_.c_str()) != 0) {
        // ADD_FAILURE does not return, so it can be used in a constructor, where the ASSERT macros
        // cannot.
        ADD_FAILURE() << "cannot enter " << root_;
    }
}

DataFolder::~DataFolder() {
    if (chdir(previous_.c_str()) != 0) {
        ADD_FAILURE() << "cannot go back to " << previous_;
    }
    // With an error code, remove_all reports filesystem errors there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void OffscreenTest::SetUp() {
    folder_ = new DataFolder();
    SetPlatformHost(PlatformHost::Offscreen);
    ASSERT_EQ(StartPlatform(), 0);
    SetClearColor(0, 0, 0);
    SetTransparentColor(0, 255, 0);
    SetAsyncLoading(false);
    ClearScreen();
}

void OffscreenTest::TearDown() {
    // An observer may be a local of the test body, already destroyed by now, so it is detached
    // before anything else runs.
    SetPlatformObserver(nullptr);
    SetAsyncLoading(false);
    EndPlatform();
    delete folder_;
    folder_ = nullptr;
}

std::string OffscreenTest::MakePng(const std::string& name, int width, int height,
                                   const Pixels& pixels) {
    std::string path = "file/" + name;
    EXPECT_TRUE(WritePng(path, width, height, pixels));
    return path;
}

void RecordingObserver::OnDrawRect(int x1, int y1, int, int, Color, bool) {
    draws.push_back({"rect", x1, y1, ImageHandle(), 0.0});
}
void RecordingObserver::OnDrawImage(int x, int y, ImageHandle image, bool) {
    draws.push_back({"image", x, y, image, 0.0});
}
void RecordingObserver::OnDrawRotated(int x, int y, double scale, double, ImageHandle image, bool,
                                      bool) {
    draws.push_back({"rotated", x, y, image, scale});
}

// Right and bottom are one past the last differing pixel: a single one at (10, 20) gives 10, 20,
// 11, 21 and a count of 1.
Painted FindPainted(Color background) {
    Painted p{INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0};
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (ReadPresentedPixel(x, y) != background) {
                p.left = std::min(p.left, x);
                p.top = std::min(p.top, y);
                p.right = std::max(p.right, x + 1);
                p.bottom = std::max(p.bottom, y + 1);
                ++p.count;
            }
        }
    }
    // With no difference found, the extreme starting values would remain, so an all-zero box is
    // returned.
    if (p.count == 0) {
        p = Painted{};
    }
    return p;
}

} // namespace testsupport
