// The player's shell around real game frames on the offscreen host: pause holds the play clock
// and the keys, rebinding changes what the game sees, a recorded run replays to the same trace,
// and F12 saves the presented picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShellRun.h"
#include "app/RunPlayback.h"
#include "input/InputScript.h"
#include "shell/KeyNames.h"
#include "shell/Records.h"
#include "shell/Settings.h"

namespace {

constexpr int kEsc = shell::kKeyEscape;
constexpr int kZ = shell::kKeyZ;
constexpr int kRight = shell::kKeyRight;
constexpr int kSpace = shell::kKeySpace;
constexpr int kF12 = shell::kKeyF12;
constexpr int kJumpEntry = 4; // the game's table: left, up, right, down, Z, X
constexpr int kRightEntry = 2;

// The title takes Z after its logo (120 frames); play starts in the frame Z is pressed.
constexpr int kStartPress = 130;

// Raw keys for the offscreen host, chosen per loop frame.
std::function<void(int)> Keys(const std::function<std::set<int>(int)>& keysAt) {
    return [keysAt](int frame) {
        unsigned char keys[256] = {};
        for (int code : keysAt(frame)) {
            keys[code] = 1;
        }
        SetScriptedInput(keys, 0);
    };
}

TEST(PlayerShell, PauseHoldsTheClockAndNoKeyIsANewPressAfterIt) {
    // Right is held from the start; Esc pauses at loop frame 200; Z is pressed in the menu
    // (choosing Resume) at 230 and held until 260, Right stays down throughout.
    constexpr int kPause = 200;
    constexpr int kResume = 230;
    ShellRun run;
    ScriptedPlayer player(300, Keys([](int f) {
                              std::set<int> keys;
                              if (f >= kStartPress && f < kStartPress + 2) {
                                  keys.insert(kZ);
                              }
                              if (f > kStartPress + 5) {
                                  keys.insert(kRight);
                              }
                              if (f == kPause) {
                                  keys.insert(kEsc);
                              }
                              if (f >= kResume && f < 260) {
                                  keys.insert(kZ);
                              }
                              return keys;
                          }),
                          run.tracePath());
    ASSERT_EQ(run.Run(player), 0);

    // The pause took every loop frame from its opening to the frame it closed.
    const std::vector<int>& loops = player.loopOfGameFrame;
    ASSERT_EQ(player.frames.size(), 300u - (kResume - kPause + 1));
    std::size_t before = 0;
    while (loops[before + 1] < kPause) {
        ++before;
    }
    const std::size_t after = before + 1;
    EXPECT_EQ(loops[before], kPause - 1);
    EXPECT_EQ(loops[after], kResume + 1);

    const FrameSnapshot& last = player.frames[before].snapshot;
    const FrameSnapshot& next = player.frames[after].snapshot;
    ASSERT_EQ(last.phase, GamePhase::Play);
    // The clock moved by one frame across the pause, as between any two frames.
    EXPECT_EQ(next.timeCount, last.timeCount - 1);
    // Right, held through, goes on counting; the Z that chose Resume is not a press at all
    // while it stays down, and is free again once let go.
    EXPECT_EQ(next.keyCounts[kRightEntry], last.keyCounts[kRightEntry] + 1);
    for (std::size_t i = after; i < player.frames.size() && loops[i] < 260; ++i) {
        EXPECT_EQ(player.frames[i].snapshot.keyCounts[kJumpEntry], 0) << "loop frame " << loops[i];
    }
}

TEST(PlayerShell, QuitEndsTheGameOnTheDesktopAndGoesBackToTheTitleOnThePage) {
    // Esc at 200, Down twice to Quit, Z asks once more, Down to Yes, Z held 225 to 235 quits;
    // a new Z at 260 starts a new run.
    constexpr int kQuitPress = 225;
    const auto keysAt = [](int f) {
        std::set<int> keys;
        if ((f >= kStartPress && f < kStartPress + 2) || f == 215 || (f >= kQuitPress && f < 235) ||
            (f >= 260 && f < 262)) {
            keys.insert(kZ);
        }
        if (f == 200) {
            keys.insert(kEsc);
        }
        if (f == 205 || f == 210 || f == 220) {
            keys.insert(shell::kKeyDown);
        }
        return keys;
    };
    for (const bool page : {false, true}) {
        SCOPED_TRACE(page ? "the page" : "the desktop");
        ShellRun run;
        run.quitToTitle = page;
        ScriptedPlayer player(300, Keys(keysAt), run.tracePath());
        ASSERT_EQ(run.Run(player), 0);
        const std::vector<int>& loops = player.loopOfGameFrame;
        ASSERT_FALSE(loops.empty());
        if (!page) {
            EXPECT_LT(loops.back(), kQuitPress); // nothing ran after the quit
            continue;
        }
        // The game runs again from the frame of the quit, on the title past its logo; the Z
        // held through the quit does not start a run, the next press does.
        std::size_t back = 0;
        while (back < loops.size() && loops[back] < kQuitPress) {
            ++back;
        }
        ASSERT_LT(back, loops.size());
        EXPECT_EQ(loops[back], kQuitPress);
        EXPECT_EQ(player.frames[back - 1].snapshot.phase, GamePhase::Play);
        EXPECT_GT(player.frames[back].snapshot.phaseFrames, 120); // no logo again
        for (std::size_t i = back; i < loops.size(); ++i) {
            const FrameSnapshot& shot = player.frames[i].snapshot;
            EXPECT_EQ(shot.phase, loops[i] < 260 ? GamePhase::Title : GamePhase::Play)
                << "loop frame " << loops[i];
        }
        EXPECT_EQ(loops.back(), 299);
    }
}

TEST(PlayerShell, RecordedRunReplaysToTheSameTrace) {
    ShellRun run;
    ScriptedPlayer player(700, Keys([](int f) {
                              std::set<int> keys;
                              if (f >= kStartPress && f < kStartPress + 3) {
                                  keys.insert(kZ);
                              }
                              if (f > 150 && f % 90 < 60) {
                                  keys.insert(kRight);
                              }
                              if (f % 70 == 0 && f > 150) {
                                  keys.insert(kZ);
                              }
                              if (f == 300 || f == 330) {
                                  keys.insert(kEsc); // a pause of 30 frames, closed by Esc
                              }
                              if (f == 500) {
                                  keys.insert(kEsc);
                              }
                              if (f >= 520 && f < 560) {
                                  keys.insert(kZ); // closed by Z, held on into play
                              }
                              return keys;
                          }),
                          run.tracePath());
    ASSERT_EQ(run.Run(player, 123456789), 0);

    const std::string recorded = ReadText(run.runPath());
    ASSERT_EQ(recorded.rfind("# velkaronde run: version test, seed 123456789\n", 0), 0u)
        << recorded;
    const std::string replayTrace = run.home.Path() + "/replayed.jsonl";
    // The replay tool finds the data in its working directory.
    const std::string command = std::string("cd '") + VELK_SOURCE_DIR + "' && '" +
                                VELK_REPLAY_TOOL + "' --input " + run.runPath() + " --trace " +
                                replayTrace;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string played = ReadText(run.tracePath());
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(ReadText(replayTrace), played);
    EXPECT_LT(player.frames.size(), 700u); // the pauses are not in it
}

TEST(RunPlayback, ShowsARecordedRunFrameForFrameAndAnyKeyStopsIt) {
    TempFolder folder;
    const std::string runPath = folder.Path() + "/run.txt";
    {
        std::ofstream run(runPath);
        run << "# velkaronde run: version test, seed 42\n*130\nz *2\nright *60\nright z\nright "
               "*40\n";
    }
    RunPlayback playback;
    std::string problem;
    ASSERT_TRUE(playback.Load(runPath, problem)) << problem;
    EXPECT_EQ(playback.Seed(), 42u);

    // Nothing pressed by the watcher: the whole run plays, then the playback ends by itself.
    const auto play = [&](int pressAt, const std::string& tracePath) {
        ScriptedPlayer watcher(1000, Keys([pressAt](int f) {
                                   return f == pressAt ? std::set<int>{kEsc} : std::set<int>{};
                               }),
                               tracePath);
        GameRunOptions options;
        options.host = PlatformHost::Offscreen;
        options.dataDir = VELK_SOURCE_DIR;
        options.seed = playback.Seed();
        RunPlayback fresh;
        EXPECT_TRUE(fresh.Load(runPath, problem));
        EXPECT_EQ(RunGame(options, &watcher, &fresh), 0);
        watcher.Close();
        return watcher.frames.size();
    };
    const std::string watched = folder.Path() + "/watched.jsonl";
    EXPECT_EQ(play(-1, watched), 233u);
    const std::string replayed = folder.Path() + "/replayed.jsonl";
    ASSERT_TRUE(ReplayRun(runPath, replayed));
    EXPECT_EQ(ReadText(watched), ReadText(replayed));
    // A key pressed while it plays stops it there.
    EXPECT_EQ(play(150, folder.Path() + "/stopped.jsonl"), 150u);

    // A run that cannot be read says which file and why.
    for (const std::string& bad : {folder.Path() + "/missing.txt", runPath + ".bad"}) {
        std::ofstream(runPath + ".bad") << "z\nbogus\n";
        RunPlayback none;
        EXPECT_FALSE(none.Load(bad, problem));
        EXPECT_NE(problem.find(bad), std::string::npos) << problem;
    }
}

TEST(PlayerShell, ReboundJumpIsTheOnlyJump) {
    ShellRun run;
    shell::Settings settings;
    settings.bindings.Keys(shell::Action::Jump) = {kSpace};
    std::string error;
    ASSERT_TRUE(shell::SaveSettings(shell::SettingsPath(run.config()), settings, &error)) << error;

    // Z starts the game from the title (the title's own rule, under the key the game knows) only
    // when the player's jump is pressed: Space now.
    ScriptedPlayer player(220, Keys([](int f) {
                              std::set<int> keys;
                              if (f >= kStartPress && f < kStartPress + 2) {
                                  keys.insert(kSpace);
                              }
                              if (f >= 160 && f < 170) {
                                  keys.insert(kZ);
                              }
                              if (f >= 180 && f < 190) {
                                  keys.insert(kSpace);
                              }
                              return keys;
                          }),
                          run.tracePath());
    ASSERT_EQ(run.Run(player), 0);
    ASSERT_EQ(player.frames.size(), 220u);
    EXPECT_EQ(player.frames[kStartPress].snapshot.keyCounts[kJumpEntry], 1);
    EXPECT_EQ(player.frames[kStartPress].snapshot.phase, GamePhase::Play);
    for (int f = 160; f < 170; ++f) {
        EXPECT_EQ(player.frames[static_cast<std::size_t>(f)].snapshot.keyCounts[kJumpEntry], 0);
    }
    EXPECT_EQ(player.frames[185].snapshot.keyCounts[kJumpEntry], 6);
}

TEST(PlayerShell, F12SavesThePresentedPictureAsPng) {
    ShellRun run;
    ScriptedPlayer player(60, Keys([](int f) {
                              std::set<int> keys;
                              if (f == 50) {
                                  keys.insert(kF12);
                              }
                              return keys;
                          }),
                          run.tracePath());
    ASSERT_EQ(run.Run(player), 0);
    ASSERT_EQ(run.note.rfind("Screenshot saved: velkaronde-", 0), 0u) << run.note;
    const std::string name = run.note.substr(std::string("Screenshot saved: ").size());
    const std::string png = ReadText(run.data() + "/screenshots/" + name);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // IHDR: 640 x 480.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));
}

TEST(PlayerShell, TheBossFallingKeepsTheBestTime) {
    // The planned playthrough, played through the shell: the boss falls with 8865 frames left,
    // on a route of 15 maps.
    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(script.Parse(
        ReadText(std::string(VELK_SOURCE_DIR) + "/tests/replays/full_playthrough.txt"), error))
        << error.message;
    ShellRun run;
    ScriptedPlayer player(
        static_cast<int>(script.FrameCount()),
        [&script](int f) {
            unsigned char keys[256];
            int pad = 0;
            script.StateAt(f, keys, pad);
            SetScriptedInput(keys, pad);
        },
        run.tracePath());
    ASSERT_EQ(run.Run(player, 1), 0);
    shell::LoadedRecords records = shell::LoadRecords(shell::RecordsPath(run.config()));
    EXPECT_TRUE(records.warnings.empty());
    EXPECT_TRUE(records.records.hasBest);
    EXPECT_EQ(records.records.bestTimeLeft, 8865);
    EXPECT_EQ(records.records.bestMaps, 15);
}

} // namespace
