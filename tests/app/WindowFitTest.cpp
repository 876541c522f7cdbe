// The window's scale against the screen, on the real window host under an Xvfb screen of a given
// size (tests/app/CMakeLists.txt runs it on several): a first start takes the largest whole scale
// whose window, title bar and all, fits the usable desktop, and a scale the settings ask for is
// never made larger than that. VELK_EXPECT_WINDOW names the window the screen should get.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ShellRun.h"
#include "platform/tools/PlatformProbe.h"

namespace {

struct Size {
    int width = 0;
    int height = 0;
};

Size Expected() {
    const char* text = std::getenv("VELK_EXPECT_WINDOW");
    Size size;
    if (text == nullptr || std::sscanf(text, "%dx%d", &size.width, &size.height) != 2) {
        ADD_FAILURE() << "VELK_EXPECT_WINDOW (such as 1280x960) is not set";
    }
    return size;
}

// Runs a few frames on the window host; the window's size in the last of them.
Size WindowAfterStart(ShellRun& run) {
    Size seen;
    ScriptedPlayer player(
        30,
        [&seen](int frame) {
            if (frame == 29) {
                platform_probe::WindowSize(seen.width, seen.height);
            }
        },
        run.tracePath());
    EXPECT_EQ(run.Run(player, 5, PlatformHost::Window), 0);
    return seen;
}

TEST(WindowFit, AFirstStartTakesTheLargestScaleTheScreenHolds) {
    const Size want = Expected();
    ShellRun run;
    const Size got = WindowAfterStart(run);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    const shell::LoadedSettings saved = shell::LoadSettings(shell::SettingsPath(run.config()));
    EXPECT_TRUE(saved.found);
    EXPECT_EQ(saved.settings.scale, want.width / 640);
}

TEST(WindowFit, AScaleTooLargeForTheScreenIsNotUsed) {
    const Size want = Expected();
    ShellRun run;
    shell::Settings settings;
    settings.scale = shell::kMaxScale;
    std::string error;
    ASSERT_TRUE(shell::SaveSettings(shell::SettingsPath(run.config()), settings, &error));
    const Size got = WindowAfterStart(run);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
}

} // namespace
