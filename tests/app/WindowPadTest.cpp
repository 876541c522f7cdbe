// The real window host under Xvfb, played with a pad: a virtual game controller is plugged in
// while the title shows (hot-plug), its south button starts and jumps, the d-pad and the stick
// walk, west and east shoot, Start pauses and resumes; the run it records replays headless to the
// same trace.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ShellRun.h"
#include "platform/tools/PlatformProbe.h"

namespace {

// SDL's game-controller button numbers.
constexpr int kSouth = 0;
constexpr int kEast = 1;
constexpr int kWest = 2;
constexpr int kStart = 6;
constexpr int kDpadRight = 14;

// The game's key table: left, up, right, down, Z, X.
constexpr int kLeftEntry = 0;
constexpr int kRightEntry = 2;
constexpr int kJumpEntry = 4;
constexpr int kShootEntry = 5;

constexpr int kPlug = 100;

struct Step {
    int from; // loop frames [from, to)
    int to;
    int button; // -1: the stick pushed left
};

// What is held when (loop frames); everything else is let go.
constexpr Step kSteps[] = {
    {130, 133, kSouth},     // starts the game from the title
    {160, 200, kDpadRight}, // walks
    {210, 240, -1},         // the stick walks back
    {250, 255, kSouth},     // jumps
    {270, 273, kWest},      // shoots
    {290, 293, kEast},      // shoots
    {310, 312, kStart},     // pauses
    {340, 342, kStart},     // resumes
};

TEST(WindowPad, VirtualControllerPlaysAndItsRunReplays) {
    ShellRun run;
    std::string plugProblem;
    bool plugged = false;
    bool openAfterPlug = false;
    ScriptedPlayer player(
        400,
        [&](int frame) {
            if (frame == kPlug) {
                // Controllers start in the background after the first frame.
                for (int i = 0; i < 500 && !platform_probe::ControllersReady(); ++i) {
                    PumpMessages();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                plugged = platform_probe::PlugVirtualPad(plugProblem);
            }
            if (frame == kPlug + 5) {
                openAfterPlug = platform_probe::PadOpen();
            }
            for (int button : {kSouth, kEast, kWest, kStart, kDpadRight}) {
                bool down = false;
                for (const Step& s : kSteps) {
                    down = down || (s.button == button && frame >= s.from && frame < s.to);
                }
                platform_probe::SetVirtualPadButton(button, down);
            }
            bool stickLeft = false;
            for (const Step& s : kSteps) {
                stickLeft = stickLeft || (s.button == -1 && frame >= s.from && frame < s.to);
            }
            platform_probe::SetVirtualPadStick(stickLeft ? -32768 : 0, 0);
            PumpMessages(); // the host reads the pad as this frame's
        },
        run.tracePath());
    ASSERT_EQ(run.Run(player, 99, PlatformHost::Window), 0);
    platform_probe::UnplugVirtualPad();
    ASSERT_TRUE(plugged) << plugProblem;
    EXPECT_TRUE(openAfterPlug) << "the pad plugged in mid-game was not taken at once";

    // The game frame that ran in a given loop frame (the pause has none).
    const auto at = [&](int loopFrame) -> const FrameSnapshot* {
        for (std::size_t i = 0; i < player.frames.size(); ++i) {
            if (player.loopOfGameFrame[i] == loopFrame) {
                return &player.frames[i].snapshot;
            }
        }
        return nullptr;
    };
    ASSERT_NE(at(131), nullptr);
    EXPECT_EQ(at(130)->keyCounts[kJumpEntry], 1);
    EXPECT_EQ(at(130)->phase, GamePhase::Play);
    EXPECT_EQ(at(170)->keyCounts[kRightEntry], 11);
    EXPECT_GT(at(199)->objects.front().x, at(160)->objects.front().x);
    EXPECT_EQ(at(220)->keyCounts[kLeftEntry], 11);
    EXPECT_EQ(at(250)->keyCounts[kJumpEntry], 1);
    EXPECT_EQ(at(270)->keyCounts[kShootEntry], 1);
    EXPECT_EQ(at(290)->keyCounts[kShootEntry], 1);
    // Start paused the game at 310 and resumed it at 340: no game frame ran in between, and the
    // play clock went on from where it stood.
    EXPECT_NE(at(309), nullptr);
    for (int f = 310; f <= 340; ++f) {
        EXPECT_EQ(at(f), nullptr) << "loop frame " << f;
    }
    ASSERT_NE(at(341), nullptr);
    EXPECT_EQ(at(341)->timeCount, at(309)->timeCount - 1);

    const std::string replayTrace = run.home.Path() + "/replayed.jsonl";
    ASSERT_TRUE(ReplayRun(run.runPath(), replayTrace));
    const std::string played = ReadText(run.tracePath());
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(ReadText(replayTrace), played);
}

TEST(WindowPad, F11InTheSettingsMenuIsNotUndoneByTheNextChange) {
    // Start pauses, the d-pad and south open the settings menu; F11 (what it does to the window)
    // goes fullscreen; then the music volume goes one step down in the menu. The file keeps both.
    constexpr int kSettingsDpadDown = 12;
    constexpr int kDpadLeft = 13;
    ShellRun run;
    bool plugged = false;
    std::string plugProblem;
    std::vector<std::pair<int, int>> presses = {
        {110, kStart}, {114, kSettingsDpadDown}, {118, kSouth}};
    for (int i = 0; i < 8; ++i) {
        presses.emplace_back(130 + 4 * i, kSettingsDpadDown);
    }
    presses.emplace_back(162, kDpadLeft);
    ScriptedPlayer player(
        180,
        [&](int frame) {
            if (frame == kPlug) {
                for (int i = 0; i < 500 && !platform_probe::ControllersReady(); ++i) {
                    PumpMessages();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                plugged = platform_probe::PlugVirtualPad(plugProblem);
            }
            if (frame == 124) {
                platform_probe::ToggleFullscreen();
            }
            for (int button : {kStart, kSouth, kSettingsDpadDown, kDpadLeft}) {
                bool down = false;
                for (const auto& [at, b] : presses) {
                    down = down || (b == button && frame >= at && frame < at + 2);
                }
                platform_probe::SetVirtualPadButton(button, down);
            }
            PumpMessages();
        },
        run.tracePath());
    ASSERT_EQ(run.Run(player, 99, PlatformHost::Window), 0);
    platform_probe::UnplugVirtualPad();
    ASSERT_TRUE(plugged) << plugProblem;
    const shell::LoadedSettings saved = shell::LoadSettings(shell::SettingsPath(run.config()));
    EXPECT_EQ(saved.settings.musicVolume, shell::kMaxMusicVolume - 1);
    EXPECT_TRUE(saved.settings.fullscreen);
}

} // namespace
