// The real window under Xvfb (run through xvfb-run by ctest): title, size, the picture read
// back, pacing that never runs faster than 60 frames a second, a scaled window, fullscreen,
// controllers started after the first frame, closing, and the shell's faded draws and sounds
// started part way through.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "TestSupport.h"
#include "platform/tools/PlatformProbe.h"

namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A key read in a frame is on screen as soon as the frame can be drawn: the frame's wait comes
// before its input is read (the first PumpMessages), never between the input and the present.
// Medians of several frames, so that a busy machine's odd slow frame does not decide.
TEST(WindowHost, WaitsBeforeReadingTheInputAndPresentsAtOnce) {
    testsupport::DataFolder folder;
    SetPlatformHost(PlatformHost::Window);
    SetWindowed(true);
    ASSERT_EQ(StartPlatform(), 0);
    ClearScreen();
    PresentFrame(); // the frames' grid starts here
    std::vector<double> waits;
    std::vector<double> intervals; // from one frame's input to the next's
    std::vector<double> secondPumps;
    std::vector<double> presents;
    auto lastInput = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(PumpMessages(), 0);
        waits.push_back(MsSince(start));
        if (i > 0) {
            intervals.push_back(MsSince(lastInput));
        }
        lastInput = std::chrono::steady_clock::now();
        start = lastInput;
        ASSERT_EQ(PumpMessages(), 0);
        secondPumps.push_back(MsSince(start));
        start = std::chrono::steady_clock::now();
        ClearScreen();
        DrawRect(0, 0, 10 + i, 10, MakeColor(255, 0, 0), true);
        PresentFrame();
        presents.push_back(MsSince(start));
    }
    // The wait is what is left of the period after the present (several milliseconds under a
    // software rasteriser); without a wait here the first pump would return at once. A loaded
    // machine may take a period or two over a present, and then nothing is left to wait for:
    // the pump's wait is judged after the presents that left it time.
    std::vector<double> waitsAfterQuickPresents;
    for (std::size_t i = 0; i + 1 < waits.size(); ++i) {
        if (presents[i] < 8.0) {
            waitsAfterQuickPresents.push_back(waits[i + 1]);
        }
    }
    if (waitsAfterQuickPresents.size() >= 3) {
        EXPECT_GT(Median(waitsAfterQuickPresents), 3.0)
            << "the first pump of a frame waits for the frame's time";
    } else {
        std::printf("the machine is too busy to see the pump's wait: %zu quick presents\n",
                    waitsAfterQuickPresents.size());
    }
    EXPECT_GT(Median(intervals), 15.0) << "input is read once a period";
    EXPECT_LT(Median(intervals), 2.5 * 1000.0 / 60.0)
        << "input is read once a period (a loaded machine may take two)";
    EXPECT_LT(Median(secondPumps), 8.0) << "a second pump in the same frame does not wait again";
    // A present that waited for the next period would take most of a period every time; a busy
    // machine's slow presents come and go, so the quickest of them is judged.
    EXPECT_LT(*std::min_element(presents.begin(), presents.end()), 12.0)
        << "the present follows the input without a wait";

    // A loop that never pumps is paced all the same, by PresentFrame.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) {
        ClearScreen();
        PresentFrame();
    }
    EXPECT_GE(MsSince(start), 28.5 * 1000.0 / 60.0);
    EndPlatform();
}

// KeepFrame keeps the picture on screen, KeepDrawnFrame the one being drawn: the window's
// canvas holds the two apart. A paused menu is kept as it is drawn and shown from there while
// notes go over it; kept from the screen instead, the menu under the notes was the game's frame.
TEST(WindowHost, KeepsThePresentedAndTheDrawnFrameApart) {
    testsupport::DataFolder folder;
    SetPlatformHost(PlatformHost::Window);
    SetWindowed(true);
    ASSERT_EQ(StartPlatform(), 0);
    const Color shown = MakeColor(200, 0, 0);
    const Color drawn = MakeColor(0, 200, 0);
    ASSERT_EQ(PumpMessages(), 0);
    DrawRect(0, 0, kScreenWidth, kScreenHeight, shown, true);
    PresentFrame();
    ASSERT_EQ(PumpMessages(), 0);
    DrawRect(0, 0, kScreenWidth, kScreenHeight, drawn, true);
    KeepFrame(0);
    KeepDrawnFrame(1);
    PresentFrame();
    struct Case {
        int slot;
        Color expected;
    };
    for (const Case& c : {Case{0, shown}, Case{1, drawn}}) {
        SCOPED_TRACE(c.slot);
        ASSERT_EQ(PumpMessages(), 0);
        ClearScreen();
        DrawKeptFrame(c.slot);
        PresentFrame();
        EXPECT_EQ(ReadPresentedPixel(320, 240), c.expected);
    }
    EndPlatform();
}

TEST(WindowHost, OpensPacesAndCloses) {
    testsupport::DataFolder folder;
    SetPlatformHost(PlatformHost::Window);
    SetWindowed(true);
    SetWindowTitle("Velkaronde");
    ASSERT_EQ(StartPlatform(), 0);
    EXPECT_EQ(platform_probe::WindowTitle(), "Velkaronde");
    int width = 0;
    int height = 0;
    ASSERT_TRUE(platform_probe::WindowSize(width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(PumpMessages(), 0);

    SetClearColor(0, 0, 64);
    ClearScreen();
    DrawRect(10, 10, 20, 20, MakeColor(255, 0, 0), true);
    PresentFrame();
    EXPECT_EQ(ReadPresentedPixel(10, 10), 0xFF0000u);
    EXPECT_EQ(ReadPresentedPixel(20, 20), 0x000040u);

    // 30 frames timed from the return of a present: paced, never quicker than 60 a second. The
    // frames keep to a fixed grid, so when the present before the timing went out late (by up to
    // a whole period on a busy machine), the first timed frame is due sooner than a period after
    // it; the 30th is due at least 29 periods after it. Half a period more covers the moment
    // between that present and the start of the timing.
    ClearScreen();
    PresentFrame();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(PumpMessages(), 0);
        ClearScreen();
        PresentFrame();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 28.5 * 1000.0 / 60.0);
    // A loaded machine may take two periods and more over a present, but not four.
    EXPECT_LT(ms, 30 * 16.667 * 4) << "a loaded machine may be slow, but not this slow";
    EXPECT_EQ(platform_probe::FramesPresented(), 32u);

    // The controller start-up began after the first frame and finishes in the background.
    for (int i = 0; i < 300 && !platform_probe::ControllersReady(); ++i) {
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(platform_probe::ControllersReady());
    EXPECT_EQ(ReadJoypad(1), 0) << "no controller here";

    // A window twice the size: the picture is scaled by two; game coordinates stay those of the
    // 640 x 480 picture.
    EXPECT_TRUE(platform_probe::DrawingIntoWindow());
    platform_probe::ResizeWindow(1280, 960);
    for (int i = 0; i < 3; ++i) {
        PumpMessages();
        ClearScreen();
        DrawRect(600, 400, 640, 480, MakeColor(0, 255, 0), true);
        PresentFrame();
    }
    EXPECT_FALSE(platform_probe::DrawingIntoWindow());
    EXPECT_EQ(ReadPresentedPixel(639, 479), 0x00FF00u);
    EXPECT_EQ(ReadPresentedPixel(599, 399), 0x000040u);
    EXPECT_EQ(platform_probe::ReadWindowPixel(1279, 959), 0x00FF00u);
    EXPECT_EQ(platform_probe::ReadWindowPixel(1200, 800), 0x00FF00u);
    EXPECT_EQ(platform_probe::ReadWindowPixel(1199, 800), 0x000040u);
    EXPECT_EQ(platform_probe::ReadWindowPixel(1200, 799), 0x000040u);
    platform_probe::ResizeWindow(640, 480);
    PumpMessages();
    ClearScreen();
    EXPECT_TRUE(platform_probe::DrawingIntoWindow());

    // xdotool is one of the test tools (tools/install-deps.sh): without it this part fails.
    ASSERT_EQ(std::system("command -v xdotool > /dev/null"), 0) << "xdotool is missing";
    // Real key events: held keys read in the DirectInput numbering, F11 toggles fullscreen.
    ASSERT_EQ(std::system("xdotool search --name '^Velkaronde$' windowfocus --sync "
                          "keydown Left keydown z"),
              0);
    unsigned char keys[256] = {};
    for (int i = 0; i < 50 && keys[0xCB] == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        PumpMessages();
        ReadKeyboard(keys);
    }
    EXPECT_NE(keys[0xCB], 0);
    EXPECT_NE(keys[0x2C], 0);
    EXPECT_EQ(keys[0xCD], 0);
    ASSERT_EQ(std::system("xdotool keyup Left keyup z key F11"), 0);
    for (int i = 0; i < 50 && !platform_probe::IsFullscreen(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        PumpMessages();
    }
    EXPECT_TRUE(platform_probe::IsFullscreen()) << "F11";
    ReadKeyboard(keys);
    EXPECT_EQ(keys[0xCB], 0);
    platform_probe::ToggleFullscreen();
    PumpMessages();
    // Alt with either Enter switches too; Enter alone does not.
    for (const auto& [press, fullscreen] : {std::pair<const char*, bool>{"Return", false},
                                            {"alt+Return", true},
                                            {"alt+KP_Enter", false},
                                            {"KP_Enter", false}}) {
        ASSERT_EQ(std::system((std::string("xdotool key ") + press).c_str()), 0);
        for (int i = 0; i < 50 && platform_probe::IsFullscreen() != fullscreen; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            PumpMessages();
        }
        for (int i = 0; i < 10; ++i) { // and nothing more comes of it
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            PumpMessages();
        }
        EXPECT_EQ(platform_probe::IsFullscreen(), fullscreen) << press;
    }

    platform_probe::ToggleFullscreen();
    PumpMessages();
    EXPECT_TRUE(platform_probe::IsFullscreen());
    platform_probe::ToggleFullscreen();
    PumpMessages();
    EXPECT_FALSE(platform_probe::IsFullscreen());

    platform_probe::RequestClose();
    EXPECT_NE(PumpMessages(), 0);
    EXPECT_NE(PumpMessages(), 0) << "once closing, always closing";
    EndPlatform();

    SetWindowTitle("again");
    ASSERT_EQ(StartPlatform(), 0) << "the window host starts again after an end";
    EXPECT_EQ(platform_probe::WindowTitle(), "again");
    EXPECT_EQ(PumpMessages(), 0);
    EndPlatform();
}

// The window host draws faded pictures as the offscreen host does, and its mixer (or the silent
// driver, where the machine has no sound) plays a sound from part way in for what is left of it.
TEST(WindowHost, DrawsFadedAndStartsSoundsPartWayIn) {
    testsupport::DataFolder folder;
    ASSERT_TRUE(testsupport::WritePng("file/red.png", 2, 1, {0xFFFF0000, 0xFF00FF00}));
    std::filesystem::create_directories("file/audio");
    std::filesystem::copy_file(std::string(VELK_SOUND_FIXTURES) + "/tone-30f.ogg",
                               "file/audio/half.ogg"); // 0.5 s
    SetPlatformHost(PlatformHost::Window);
    SetWindowed(true);
    SetTransparentColor(0, 255, 0);
    testing::internal::CaptureStderr(); // a line about the sound device, where there is none
    ASSERT_EQ(StartPlatform(), 0);
    testing::internal::GetCapturedStderr();

    const ImageHandle red = LoadImageFile("file/red.png");
    ASSERT_NE(red.Value(), -1);
    SetClearColor(0x40, 0x20, 0x10);
    ClearScreen();
    DrawImageFaded(11, 10, 1.0, red, false, 128);
    PresentFrame();
    EXPECT_EQ(ReadPresentedPixel(10, 10), 0xA01008u);
    EXPECT_EQ(ReadPresentedPixel(11, 10), 0x402010u) << "the key colour is left out";

    const SoundHandle sound = LoadSoundFile("file/audio/half.ogg");
    ASSERT_GT(sound.Value(), 0);
    EXPECT_EQ(StartSoundAt(sound, kPlayOnce, 0.5), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 0) << "nothing is left to play";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(StartSoundAt(sound, kPlayOnce, 0.3), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    while (IsSoundPlaying(sound) == 1 &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // 0.2 s left, give or take a mixer buffer and the decode; the whole sound would take 0.5.
    EXPECT_GT(seconds, 0.12);
    EXPECT_LT(seconds, 0.42);
    // Looped, it goes on past its end until stopped.
    ASSERT_EQ(StartSoundAt(sound, kPlayLoop, 0.45), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    StopSound(sound);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
    EndPlatform();
}

} // namespace
