// A scratch data folder for one test, and the offscreen platform started inside it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/tools/PlatformTools.h"

namespace media_test {

// Makes a fresh folder under /tmp, works inside it for the test, and removes it afterwards.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& Path() const { return path_; }
    // Writes bytes to a path relative to the folder, making the folders on the way.
    void Write(const std::string& relative, const std::string& bytes) const;
    void CopyFixture(const std::string& fixture, const std::string& relative) const;

  private:
    std::string path_;
    std::string previous_;
};

// Each test gets its own data folder; StartPlatform runs on the offscreen host inside it.
class PlatformTest : public ::testing::Test {
  protected:
    void TearDown() override;
    // Starts the offscreen platform in the scratch folder, as the game does.
    void Start();

    ScratchFolder folder_;
    bool started_ = false;
};

std::string ReadFixture(const std::string& fixture);

// Records what the platform reports, in order.
class RecordingObserver : public PlatformObserver {
  public:
    std::vector<std::string> events;

    void OnSoundStart(SoundHandle sound, int mode) override;
    void OnSoundStop(SoundHandle sound) override;
    void OnRandom(int max, int result) override;
    void OnDrawRect(int, int, int, int, Color, bool) override {}
    void OnDrawImage(int, int, ImageHandle, bool) override {}
    void OnDrawRotated(int, int, double, double, ImageHandle, bool, bool) override {}
    void OnDrawText(int x, int y, Color color, const std::string& text) override;
};

} // namespace media_test
