/*
 * Gives a test a throwaway working folder with the offscreen platform started in it. Two shared
 * paths remember that folder and the previous one, so only one can be open at a time.
 */
#include "StageSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
fs::path gScratch;
fs::path gPrevious;
} // namespace

void EnterScratchFolder(const std::string& fixture) {
    // mkdtemp writes the final name over the X's, so the string must be writable.
    std::string pattern = (fs::temp_directory_path() / "velk-stage-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    gScratch = pattern;
    gPrevious = fs::current_path();
    if (fixture.empty()) {
        fs::create_directories(gScratch / "file");
    } else {
        fs::copy(fixture, gScratch, fs::copy_options::recursive);
    }
    fs::current_path(gScratch);
}

void LeaveScratchFolder() {
    if (gScratch.empty()) {
        return;
    }
    // Step out first, so the process is not standing in the folder being removed.
    fs::current_path(gPrevious);
    std::error_code ignored;
    fs::remove_all(gScratch, ignored);
    gScratch.clear();
}

void WriteDataFile(const std::string& path, const std::string& text) {
    const fs::path full = gScratch / path;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << text;
}

void CopyDataFile(const std::string& from, const std::string& path) {
    const fs::path full = gScratch / path;
    fs::create_directories(full.parent_path());
    fs::copy_file(from, full, fs::copy_options::overwrite_existing);
}

void ScratchPlatformTest::SetUp() {
    EnterScratchFolder(Fixture());
    SetPlatformHost(PlatformHost::Offscreen);
    ASSERT_EQ(StartPlatform(), 0);
    SetPlatformObserver(&recorder);
}

void ScratchPlatformTest::TearDown() {
    // The recorder belongs to the fixture, so detach it before the fixture is destroyed.
    SetPlatformObserver(nullptr);
    EndPlatform();
    LeaveScratchFolder();
}
