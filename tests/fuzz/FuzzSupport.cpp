/*
 * Gives a fuzzing process its own temporary folder and runs the platform inside it.
 * StartFuzzPlatform must come before WriteFuzzFile, which builds its paths on the folder set
 * there. A normal exit removes the folder; FuzzFailure ends in abort, which skips exit handlers
 * and leaves it.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

fs::path gScratch;

void RemoveScratch() {
    EndPlatform();
    std::error_code ignored;
    // Steps out of the folder before deleting it.
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(gScratch, ignored);
}

} // namespace

void StartFuzzPlatform(const std::string& fixture) {
    std::string pattern = (fs::temp_directory_path() / "velk-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        FuzzFailure("cannot make a scratch folder");
    }
    gScratch = pattern;
    if (fixture.empty()) {
        fs::create_directories(gScratch / "file");
    } else {
        // Copied before the directory changes, so a relative fixture path still resolves.
        fs::copy(fixture, gScratch, fs::copy_options::recursive);
    }
    fs::current_path(gScratch);
    SetPlatformHost(PlatformHost::Offscreen);
    SetScreenMode(640, 480);
    if (StartPlatform() != 0) {
        FuzzFailure("the offscreen platform does not start");
    }
    std::atexit(RemoveScratch);
}

void WriteFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Keep path relative: an absolute one would replace gScratch.
    const fs::path full = gScratch / path;
    fs::create_directories(full.parent_path());
    // A new file each time: ext4 flushes a file truncated and written again to disk at once,
    // which would cost milliseconds a run.
    std::error_code ignored;
    fs::remove(full, ignored);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void FuzzFailure(const std::string& what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::abort();
}
