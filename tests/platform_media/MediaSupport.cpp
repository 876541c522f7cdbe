/*
 * Gives each test a temporary working folder and a platform started inside it, and turns platform
 * reports into strings that tests compare. The folder is a fixture member, so it outlives
 * TearDown: the platform ends before its files are removed.
 */
#include "MediaSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace media_test {

ScratchFolder::ScratchFolder() {
    char pattern[] = "/tmp/velk-media-XXXXXX";
    const char* made = mkdtemp(pattern);
    // On failure path_ stays empty, which tells the destructor to leave the working directory
    // alone.
    if (made == nullptr) {
        ADD_FAILURE() << "cannot make a scratch folder";
        return;
    }
    path_ = made;
    previous_ = fs::current_path().string();
    fs::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) {
        return;
    }
    // Step out before deleting, so the process isn't left in a removed directory.
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ScratchFolder::Write(const std::string& relative, const std::string& bytes) const {
    const fs::path target = fs::path(path_) / relative;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << "cannot write " << target;
}

void ScratchFolder::CopyFixture(const std::string& fixture, const std::string& relative) const {
    Write(relative, ReadFixture(fixture));
}

std::string ReadFixture(const std::string& fixture) {
    std::ifstream in(std::string(VELK_MEDIA_FIXTURES) + "/" + fixture, std::ios::binary);
    // ASSERT needs a void function, so a missing fixture records a failure and returns an empty
    // string.
    EXPECT_TRUE(in.good()) << "missing fixture " << fixture;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PlatformTest::Start() {
    SetPlatformHost(PlatformHost::Offscreen);
    ASSERT_EQ(StartPlatform(), 0);
    // Reached only when StartPlatform succeeded, since ASSERT_EQ returns early.
    started_ = true;
}

void PlatformTest::TearDown() {
    // Detached first, because an observer local to the test body is already destroyed here.
    SetPlatformObserver(nullptr);
    if (started_) {
        EndPlatform();
    }
}

void RecordingObserver::OnSoundStart(SoundHandle sound, int mode) {
    events.push_back("start " + std::to_string(sound.Value()) + " " + std::to_string(mode));
}

void RecordingObserver::OnSoundStop(SoundHandle sound) {
    events.push_back("stop " + std::to_string(sound.Value()));
}

void RecordingObserver::OnRandom(int max, int result) {
    events.push_back("random " + std::to_string(max) + " " + std::to_string(result));
}

void RecordingObserver::OnDrawText(int x, int y, Color color, const std::string& text) {
    // The colour is written in decimal: 0xC80000 gives 13107200.
    events.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " +
                     std::to_string(color) + " " + text);
}

} // namespace media_test
