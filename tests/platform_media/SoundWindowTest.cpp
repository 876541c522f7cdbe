// The window host's sound, run under Xvfb by ctest: SDL_mixer, or with no audio device SDL's
// silent dummy driver, which still plays sounds out in real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "MediaSupport.h"

namespace {

class SoundWindowTest : public media_test::PlatformTest {
  protected:
    void SetUp() override { folder_.CopyFixture("tone-30f.ogg", "file/audio/half.ogg"); }
};

// The window host plays through SDL_mixer; with no audio device it falls back, with one warning,
// to SDL's dummy driver, which still plays sounds out in real time.
TEST_F(SoundWindowTest, WindowHostPlaysInRealTimeEvenWithoutAnAudioDevice) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display: ctest runs it under xvfb-run";
    SetPlatformHost(PlatformHost::Window);
    testing::internal::CaptureStderr();
    const bool up = StartPlatform() == 0;
    const std::string startMessages = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(up) << startMessages;
    started_ = true;
    // At most one line about the audio device, and nothing else on the way.
    EXPECT_LE(std::count(startMessages.begin(), startMessages.end(), '\n'), 1) << startMessages;

    const SoundHandle sound = LoadSoundFile("file/audio/half.ogg");
    ASSERT_GT(sound.Value(), 0);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(StartSound(sound, kPlayOnce, 1), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    while (IsSoundPlaying(sound) == 1 &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Half a second of sound, give or take a mixer buffer and the decode.
    EXPECT_GT(seconds, 0.4);
    EXPECT_LT(seconds, 1.0);
}

} // namespace
