// Sounds started part way through (StartSoundAt): on the offscreen host's frame clock, and on the
// mixer (sdl/MixerAudio.cpp) through SDL's silent audio driver, where what the mixer puts out is
// listened to and compared with the decoded sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/sdl/MixerAudio.h"

namespace {

// 1000 samples at 8000 Hz (7.5 frames) and 8000 samples at 16000 Hz (30 frames).
constexpr const char* kShort = "file/audio/short.ogg";
constexpr const char* kHalf = "file/audio/half.ogg";

std::vector<unsigned char> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(VELK_SOUND_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

class SoundStartsHeard : public testsupport::RecordingObserver {
  public:
    std::vector<std::string> starts;
    void OnSoundStart(SoundHandle sound, int mode) override {
        starts.push_back(std::to_string(sound.Value()) + " " + std::to_string(mode));
    }
};

class SoundAtTest : public testsupport::OffscreenTest {
  protected:
    void SetUp() override {
        testsupport::OffscreenTest::SetUp();
        std::filesystem::create_directories("file/audio");
        std::filesystem::copy_file(std::string(VELK_SOUND_FIXTURES) + "/tone-7.5f.ogg", kShort);
        std::filesystem::copy_file(std::string(VELK_SOUND_FIXTURES) + "/tone-30f.ogg", kHalf);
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

TEST_F(SoundAtTest, OnTheFrameClockItPlaysWhatIsLeftOfIt) {
    constexpr int kCap = 200; // a loop plays on for as long as it is watched
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* path;
        int mode;
        double seconds;
        int frames;
    } cases[] = {
        {kHalf, kPlayOnce, 0.0, 30},    {kHalf, kPlayOnce, 0.25, 15}, // 4000 samples left
        {kHalf, kPlayOnce, 0.125, 23},                                // 6000 left: 22.5 frames
        {kHalf, kPlayOnce, 0.49, 1},                                  // 160 left: 0.6 of a frame
        {kShort, kPlayOnce, 0.0625, 4}, // 500 of 1000 left: 3.75 frames
        {kHalf, kPlayOnce, -3.0, 30},   // before the start, or no time at all: from the start
        {kHalf, kPlayOnce, -inf, 30},   {kHalf, kPlayOnce, inf, 30},
        {kHalf, kPlayOnce, nan, 30},    {kHalf, kPlayOnce, 0.5, 0}, // the end
        {kHalf, kPlayOnce, 0.75, 0},    {kHalf, kPlayOnce, 1e300, 0},
        {kHalf, kPlayLoop, 0.25, kCap}, {kHalf, kPlayLoop, 0.5, kCap},
        {kHalf, kPlayLoop, 7.3, kCap},  {kHalf, kPlayLoop, 1e300, kCap},
        {kHalf, kPlayLoop, inf, kCap},  {kHalf, kPlayLoop, -1.0, kCap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " mode " << c.mode << " at " << c.seconds);
        const SoundHandle sound = LoadSoundFile(c.path);
        ASSERT_GT(sound.Value(), 0);
        for (int i = 0; i < 3; ++i) {
            PresentFrame(); // the clock counts from the start, not from frame 0
        }
        ASSERT_EQ(StartSoundAt(sound, c.mode, c.seconds), 0);
        EXPECT_EQ(FramesPlaying(sound, kCap), c.frames);
        StopSound(sound);
        EXPECT_EQ(IsSoundPlaying(sound), 0);
    }
}

TEST_F(SoundAtTest, AStartPastTheEndStopsTheSoundAndEveryStartIsHeard) {
    SoundStartsHeard observer;
    SetPlatformObserver(&observer);
    const SoundHandle sound = LoadSoundFile(kHalf);
    ASSERT_GT(sound.Value(), 0);
    ASSERT_EQ(StartSound(sound, kPlayLoop, 1), 0);
    PresentFrame();
    ASSERT_EQ(IsSoundPlaying(sound), 1);
    EXPECT_EQ(StartSoundAt(sound, kPlayOnce, 0.5), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
    // A start part way through restarts a sound that plays already, from the new place.
    ASSERT_EQ(StartSoundAt(sound, kPlayOnce, 0.0), 0);
    for (int i = 0; i < 10; ++i) {
        PresentFrame();
    }
    ASSERT_EQ(StartSoundAt(sound, kPlayOnce, 0.25), 0);
    EXPECT_EQ(FramesPlaying(sound, 100), 15);
    for (int number : {0, -1, sound.Value() + 100}) {
        EXPECT_EQ(StartSoundAt(SoundHandle(number), kPlayLoop, 0.1), -1) << number;
    }
    const std::string s = std::to_string(sound.Value());
    EXPECT_EQ(observer.starts, (std::vector<std::string>{s + " 3", s + " 1", s + " 1", s + " 1"}));
}

// ---- The mixer ----

// The mixer on SDL's silent driver, which takes the sound in real time all the same.
class SilentMixer : public sdl_host::MixerAudio {
  public:
    explicit SilentMixer(Decoding decoding) : MixerAudio(decoding) {}

  protected:
    bool OpenDevice() override {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        return OpenMixer();
    }
};

// What the mixer puts out, one block per mixing.
struct Heard {
    std::mutex mutex;
    std::vector<std::vector<Uint8>> blocks;

    static void Listen(void* heard, Uint8* stream, int length) {
        auto* self = static_cast<Heard*>(heard);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->blocks.emplace_back(stream, stream + length);
    }

    bool AnySound() {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& block : blocks) {
            for (Uint8 byte : block) {
                if (byte != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    // Everything from the first block with sound in it (a channel starts at a block's start),
    // once there are at least `bytes` of it or after a few seconds.
    std::vector<Uint8> FromFirstSound(std::size_t bytes) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            std::vector<Uint8> from;
            {
                std::lock_guard<std::mutex> lock(mutex);
                bool started = false;
                for (const auto& block : blocks) {
                    for (std::size_t i = 0; !started && i < block.size(); ++i) {
                        started = block[i] != 0;
                    }
                    if (started) {
                        from.insert(from.end(), block.begin(), block.end());
                    }
                }
            }
            if (from.size() >= bytes || std::chrono::steady_clock::now() > until) {
                return from;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

TEST(MixerAudio, PlaysFromThePlaceAskedOnceOrRoundAndRound) {
    const std::vector<unsigned char> ogg = ReadFixture("tone-30f.ogg"); // 8000 samples, 16000 Hz
    ASSERT_FALSE(ogg.empty());
    using Decoding = sdl_host::MixerAudio::Decoding;
    const struct {
        const char* what;
        Decoding decoding;
        bool looped;
        std::uint64_t sample;
        bool paused; // the game is paused when it starts, for a while
    } cases[] = {
        {"once from a quarter in", Decoding::OneAFrame, false, 4000, false},
        {"once, asked before the decode is done", Decoding::InBackground, false, 4000, false},
        {"once, started while the game is paused", Decoding::OneAFrame, false, 4000, true},
        {"looped from near the end", Decoding::OneAFrame, true, 7000, false},
        {"looped, asked before the decode is done", Decoding::InBackground, true, 7000, false},
        {"looped from the start", Decoding::OneAFrame, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SilentMixer mixer(c.decoding);
        mixer.Start();
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0) << SDL_GetError();
        const std::size_t frameBytes =
            SDL_AUDIO_BITSIZE(format) / 8 * static_cast<unsigned>(channels);
        // The sound as the mixer holds it, decoded here as well.
        Mix_Chunk* decoded =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size())), 1);
        ASSERT_NE(decoded, nullptr) << Mix_GetError();
        const std::vector<Uint8> whole(decoded->abuf, decoded->abuf + decoded->alen);
        Mix_FreeChunk(decoded);
        const std::size_t length = whole.size();
        const std::size_t from =
            static_cast<std::size_t>(c.sample * static_cast<unsigned>(frequency) / 16000) *
            frameBytes;

        Heard heard;
        Mix_SetPostMix(&Heard::Listen, &heard);
        mixer.Load(1, std::vector<unsigned char>(ogg), "tone");
        if (c.paused) {
            mixer.Pause(true);
        }
        ASSERT_TRUE(mixer.PlayFrom(1, c.looped, c.sample, 16000));
        if (c.paused) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            EXPECT_FALSE(heard.AnySound()) << "paused";
            EXPECT_TRUE(mixer.Playing(1));
            mixer.Pause(false);
        }
        // Once: the rest of it, then silence. Looped: the rest, the whole sound, and on again.
        const std::size_t watched = (length - from) + (c.looped ? length : 0) + 8192;
        const std::vector<Uint8> out = heard.FromFirstSound(watched);
        ASSERT_GE(out.size(), watched);
        std::size_t wrong = 0;
        std::size_t firstWrong = 0;
        for (std::size_t i = 0; i < watched; ++i) {
            const std::size_t at = from + i;
            const Uint8 want = c.looped ? whole[at % length] : at < length ? whole[at] : 0;
            if (out[i] != want && wrong++ == 0) {
                firstWrong = i;
            }
        }
        EXPECT_EQ(wrong, 0u) << "first at byte " << firstWrong << " of " << watched;
        EXPECT_EQ(mixer.Playing(1), c.looped);
        mixer.Stop(1);
        EXPECT_FALSE(mixer.Playing(1));
        Mix_SetPostMix(nullptr, nullptr);
        mixer.End();
    }
}

} // namespace
