// Starting and ending the platform, start failures, and the frame pacer's arithmetic.
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/tools/PlatformProbe.h"
#include "platform/window/FramePacer.h"
#include "platform/window/Letterbox.h"

namespace {

using testsupport::DataFolder;
using testsupport::Pixels;

TEST(Lifecycle, OffscreenStartsAndEndsAgainAndAgain) {
    DataFolder folder;
    ASSERT_TRUE(testsupport::WritePng("file/dot.png", 1, 1, {0xFFFFFFFF}));
    SetPlatformHost(PlatformHost::Offscreen);
    ImageHandle previous;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(StartPlatform(), 0);
        EXPECT_TRUE(platform_probe::OffscreenHost());
        EXPECT_TRUE(platform_probe::Running());
        EXPECT_EQ(platform_probe::FramesPresented(), 0u);
        EXPECT_EQ(PumpMessages(), 0);
        EXPECT_EQ(ImageName(previous), "") << "a handle from an earlier run names nothing";
        SetClearColor(0, 0, 0);
        ClearScreen();
        DrawImage(5, 5, previous, false);
        const ImageHandle dot = LoadImageFile("file/dot.png");
        ASSERT_NE(dot.Value(), -1);
        EXPECT_NE(dot.Value(), 0);
        DrawImage(3, 4, dot, false);
        PresentFrame();
        PresentFrame();
        EXPECT_EQ(platform_probe::FramesPresented(), 2u);
        EXPECT_EQ(ReadPresentedPixel(3, 4), 0xFFFFFFu);
        EXPECT_EQ(ReadPresentedPixel(5, 5), 0u);
        previous = dot;
        EndPlatform();
        EXPECT_FALSE(platform_probe::Running());
        EXPECT_NE(PumpMessages(), 0) << "nothing runs after the end";
    }
    EndPlatform(); // a second end does nothing
    EXPECT_EQ(LoadImageFile("file/dot.png").Value(), -1) << "no loading while the platform is down";
}

TEST(Lifecycle, WindowHostWithoutADisplayFailsToStart) {
    DataFolder folder;
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display != nullptr ? display : "";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = driver != nullptr ? driver : "";
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);

    SetPlatformHost(PlatformHost::Window);
    testing::internal::CaptureStderr();
    EXPECT_EQ(StartPlatform(), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("velkaronde: warning: "), std::string::npos) << err;
    EXPECT_FALSE(platform_probe::Running());
    EXPECT_NE(PumpMessages(), 0);
    PresentFrame(); // harmless without a platform
    EndPlatform();

    if (display != nullptr) {
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    }
    if (driver != nullptr) {
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    SetPlatformHost(PlatformHost::Offscreen);
    EXPECT_EQ(StartPlatform(), 0) << "a failed start leaves nothing behind";
    EndPlatform();
}

// A library that calls exit() while the game runs (Xlib's default error handlers do) ends the
// platform through atexit, after the statics made since the start are gone: the text cache and
// the open files must still be there to be emptied. The child starts afresh, so its statics are
// made in the same order as the game's.
TEST(LifecycleDeathTest, ExitWhileRunningEndsThePlatformAfterTheStatics) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DataFolder folder;
            testsupport::WritePng("file/dot.png", 1, 1, {0xFFFFFFFF});
            SetPlatformHost(PlatformHost::Offscreen);
            if (StartPlatform() != 0) {
                std::_Exit(2);
            }
            const FontHandle font = MakeFont("", 16, 4, 3, 1, 0);
            DrawFormattedText(10, 10, 0xFFFFFF, font, "%d left", 300);
            const FileHandle file = FileOpen("file/dot.png");
            PresentFrame();
            std::exit(font.Valid() && file.Valid() ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Lifecycle, WarningsAndFatalErrorsAreOneLine) {
    SetPlatformHost(PlatformHost::Offscreen);
    testing::internal::CaptureStderr();
    LogWarning("two %s\nlines", "half");
    ShowFatalError("file/mapdata/map7.csv: row 3: the exit needs 4 fields, found 2");
    // A terminal's escape sequences from the data are written out, not sent.
    LogWarning("file/enemyData.csv: row 2: no sheet \"%s\"", "\x1b[2J\x1b]0;x\x07.png");
    ShowFatalError("file/mapdata/\x1b[31mmap0.csv\tmissing");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "velkaronde: warning: two half lines\n"
              "file/mapdata/map7.csv: row 3: the exit needs 4 fields, found 2\n"
              "velkaronde: warning: file/enemyData.csv: row 2: no sheet "
              "\"\\x1b[2J\\x1b]0;x\\x07.png\"\n"
              "file/mapdata/\\x1b[31mmap0.csv\\x09missing\n");
}

// A carriage return in a name from the data was printed as a space, and "teki1\r" looked like
// "teki1 ": the author could not see why it was not found.
TEST(Lifecycle, ACarriageReturnInAWarningIsShownEscaped) {
    SetPlatformHost(PlatformHost::Offscreen);
    testing::internal::CaptureStderr();
    LogWarning("enemy \"%s\" has no row", "teki1\r");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "velkaronde: warning: enemy \"teki1\\x0d\" has no row\n");
}

TEST(Letterbox, ThePictureKeepsFourByThreeInWholeStepsWhenTheyFit) {
    struct Case {
        int outWidth, outHeight;
        PictureArea expected;
    } const cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {320, 60, 1280, 960}}, // two steps fit, three do not
        {1000, 750, {180, 135, 640, 480}},  // one whole step rather than 1.56
        {2560, 1440, {320, 0, 1920, 1440}},
        {320, 480, {0, 120, 320, 240}}, // smaller than the picture: scaled down, 4:3 kept
        {640, 100, {253, 0, 133, 100}},
        {0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outWidth) + " x " + std::to_string(c.outHeight));
        const PictureArea area = FitPicture(c.outWidth, c.outHeight);
        EXPECT_EQ(area.x, c.expected.x);
        EXPECT_EQ(area.y, c.expected.y);
        EXPECT_EQ(area.width, c.expected.width);
        EXPECT_EQ(area.height, c.expected.height);
    }
}

// ---- Frame pacer ----

constexpr std::int64_t P = FramePacer::kPeriodNs;

// Runs frames on a simulated clock: each frame works `work[i]` ns, then waits for its
// deadline, then presents (taking `late` ns past the deadline). Returns the present times.
std::vector<std::int64_t> Simulate(const std::vector<std::int64_t>& work, std::int64_t late) {
    FramePacer pacer;
    pacer.Reset();
    std::int64_t now = 1000000000;
    std::vector<std::int64_t> presents;
    for (std::int64_t w : work) {
        now += w;
        const std::int64_t deadline = pacer.NextDeadline(now);
        if (deadline > now) {
            now = deadline + late;
        }
        pacer.Presented(now);
        presents.push_back(now);
    }
    return presents;
}

TEST(FramePacer, HoldsSixtyFramesASecondWithoutDrift) {
    const std::vector<std::int64_t> presents = Simulate(std::vector<std::int64_t>(601, 3000000),
                                                        /*late*/ 80000);
    for (std::size_t i = 2; i < presents.size(); ++i) {
        ASSERT_EQ(presents[i] - presents[i - 1], P) << i;
    }
    // Waking 80 us late every frame does not add up: 600 frames take 600 periods.
    EXPECT_EQ(presents.back() - presents.front(), 600 * P + 80000);
}

TEST(FramePacer, CatchesUpOneFrameAfterAStallAndNoMore) {
    std::vector<std::int64_t> work(40, 2000000);
    work[10] = 100000000; // a 100 ms stall
    const std::vector<std::int64_t> presents = Simulate(work, 0);
    const std::int64_t stall = presents[10];
    EXPECT_LT(presents[11] - stall, P) << "one frame follows at once";
    for (std::size_t i = 12; i < presents.size(); ++i) {
        // ...and the rest keep a period apart: no burst to make up the lost time.
        EXPECT_EQ(presents[i] - stall, static_cast<std::int64_t>(i - 11) * P) << i;
    }

    // A frame late by less than a period keeps the rhythm: the next one is on the grid.
    std::vector<std::int64_t> slow(10, 1000000);
    slow[5] = P + P / 2;
    const std::vector<std::int64_t> rhythm = Simulate(slow, 0);
    EXPECT_EQ(rhythm[6] - rhythm[0], 6 * P);
}

TEST(FramePacer, FirstFrameAfterResetGoesOutAtOnce) {
    FramePacer pacer;
    pacer.Reset();
    EXPECT_EQ(pacer.NextDeadline(12345), 12345);
    pacer.Presented(20000);
    EXPECT_EQ(pacer.NextDeadline(20001), 20000 + P);
    pacer.Reset();
    EXPECT_EQ(pacer.NextDeadline(99), 99);
}

} // namespace
