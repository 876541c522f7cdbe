// Sounds on the offscreen host's frame clock, handles, reports to the observer and failed loads
// (the window host's sound is in SoundWindowTest.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "MediaSupport.h"

namespace {

using media_test::PlatformTest;
using media_test::RecordingObserver;

class SoundTest : public PlatformTest {
  protected:
    void SetUp() override {
        folder_.CopyFixture("tone-7.5f.ogg", "file/audio/short.ogg");
        folder_.CopyFixture("tone-30f.ogg", "file/audio/half.ogg");
    }

    // How many frames in a row, from the current one, the sound reads as playing (at most cap).
    static int FramesPlaying(SoundHandle sound, int cap) {
        int frames = 0;
        while (frames < cap && IsSoundPlaying(sound) == 1) {
            ++frames;
            PresentFrame();
        }
        return frames;
    }
};

TEST_F(SoundTest, OnceLastsItsLengthInFramesOnTheFrameClock) {
    Start();
    // 1000 samples at 8000 Hz are 7.5 frames: started in frame F it plays in F..F+7.
    // 8000 samples at 16000 Hz are exactly 30 frames: F..F+29.
    const struct {
        const char* path;
        int frames;
    } cases[] = {{"file/audio/short.ogg", 8}, {"file/audio/half.ogg", 30}};
    for (const auto& c : cases) {
        const SoundHandle sound = LoadSoundFile(c.path);
        ASSERT_GT(sound.Value(), 0) << c.path;
        EXPECT_EQ(IsSoundPlaying(sound), 0) << "loaded, not started";
        for (int i = 0; i < 5; ++i) {
            PresentFrame(); // the clock counts from the start, not from frame 0
        }
        ASSERT_EQ(StartSound(sound, kPlayOnce, 1), 0);
        EXPECT_EQ(FramesPlaying(sound, 100), c.frames) << c.path;
        EXPECT_EQ(IsSoundPlaying(sound), 0);
    }
}

TEST_F(SoundTest, LoopsUntilStoppedAndRestartsFromTheStart) {
    Start();
    const SoundHandle loop = LoadSoundFile("file/audio/short.ogg");
    const SoundHandle once = LoadSoundFile("file/audio/half.ogg");
    ASSERT_EQ(StartSound(loop, kPlayLoop, 1), 0);
    ASSERT_EQ(StartSound(once, kPlayOnce, 1), 0);
    // Both at once; the loop outlasts its 7.5 frames many times over.
    for (int i = 0; i < 20; ++i) {
        PresentFrame();
    }
    EXPECT_EQ(IsSoundPlaying(loop), 1);
    EXPECT_EQ(IsSoundPlaying(once), 1);
    // From the start again: the 30 frames count from here, not from the first start.
    ASSERT_EQ(StartSound(once, kPlayOnce, 1), 0);
    EXPECT_EQ(FramesPlaying(once, 100), 30);
    EXPECT_EQ(IsSoundPlaying(loop), 1);
    StopSound(loop);
    EXPECT_EQ(IsSoundPlaying(loop), 0);
    // A start that need not restart leaves a playing sound where it is.
    ASSERT_EQ(StartSound(once, kPlayOnce, 1), 0);
    for (int i = 0; i < 20; ++i) {
        PresentFrame();
    }
    ASSERT_EQ(StartSound(once, kPlayOnce, 0), 0);
    EXPECT_EQ(FramesPlaying(once, 100), 10);
}

TEST_F(SoundTest, InvalidHandlesReadAsInvalidAndOnlyLoadedSoundsAreReported) {
    Start();
    RecordingObserver observer;
    SetPlatformObserver(&observer);
    const SoundHandle sound = LoadSoundFile("file/audio/half.ogg");
    ASSERT_GT(sound.Value(), 0);
    EXPECT_EQ(SoundPath(sound), "file/audio/half.ogg");
    for (int number : {0, -1, sound.Value() + 100}) {
        const SoundHandle invalid(number);
        EXPECT_EQ(IsSoundPlaying(invalid), -1) << number;
        EXPECT_EQ(StartSound(invalid, kPlayOnce, 1), -1) << number;
        StopSound(invalid);
        EXPECT_EQ(SoundPath(invalid), "") << number;
    }
    StopSound(sound);
    StartSound(sound, kPlayLoop, 1);
    StopSound(sound);
    const std::string s = std::to_string(sound.Value());
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"stop " + s, "start " + s + " 3", "stop " + s}));
}

TEST_F(SoundTest, FailedLoadsReturnMinusOneAndNameTheFile) {
    folder_.Write("file/audio/text.ogg", "this is not an Ogg file at all, just some words");
    Start();
    for (const char* path : {"file/audio/missing.ogg", "file/audio/text.ogg"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadSoundFile(path).Value(), -1) << path;
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
}

// A file cut off part way (a broken copy or download) still plays up to the cut, but the game
// says so: one line naming the file, whether the cut falls inside a page or between two.
TEST_F(SoundTest, ACutFilePlaysWithOneWarning) {
    std::ifstream in(std::string(VELK_MEDIA_FIXTURES) + "/tone-30f.ogg", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 200u);
    // The last page starts at the last "OggS": cutting there leaves whole pages and no end.
    const std::size_t lastPage = whole.rfind("OggS");
    ASSERT_NE(lastPage, std::string::npos);
    folder_.Write("file/audio/inside.ogg", whole.substr(0, whole.size() - 10));
    folder_.Write("file/audio/between.ogg", whole.substr(0, lastPage));
    Start();
    for (const char* path : {"file/audio/inside.ogg", "file/audio/between.ogg"}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        EXPECT_GE(LoadSoundFile(path).Value(), 0);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("cut short"), std::string::npos) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    testing::internal::CaptureStderr();
    EXPECT_GE(LoadSoundFile("file/audio/half.ogg").Value(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
