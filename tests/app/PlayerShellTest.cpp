// The player's shell around real game frames on the offscreen host: pause holds the play clock
// and the keys, rebinding changes what the game sees, a recorded run replays to the same trace,
// and F12 saves the presented picture.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShellRun.h"
#include "app/runs/RunPlayback.h"
#include "input/InputScript.h"
#include "platform/tools/PlatformTools.h"
#include "shell/KeyNames.h"
#include "shell/Records.h"
#include "shell/Settings.h"
#include "shell/Splits.h"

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
    // Esc at 200, Down four times to Quit (past Settings, Restart and Practice), Z asks once more,
    // Down to Yes, Z held 225 to 235 quits;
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
        if (f == 205 || f == 208 || f == 211 || f == 213 || f == 220) {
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

// A run the player asked to record that cannot be written (a full disk) is reported at once, with
// its cause, on the screen and on stderr, and the game ends with 1. It was once found only at the
// end, as "cannot finish the run file /dev/full" with no cause, and the game ended with 0.
TEST(PlayerShell, ARecordThatCannotBeWrittenIsReportedAtOnce) {
    TempFolder home;
    PlayerShellOptions options;
    options.configFolder = home.Path() + "/config";
    options.dataHome = home.Path() + "/data";
    options.recordPath = "/dev/full";
    options.version = "test";
    PlayerShell shell(options);
    GameRunOptions run;
    run.host = PlatformHost::Offscreen;
    run.dataDir = VELK_SOURCE_DIR;
    std::string problem;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(shell.Prepare(run, problem)) << problem;
    const std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warned,
              "velkaronde: warning: cannot record the run to /dev/full: No space left on device\n");
    EXPECT_TRUE(shell.RecordFailed());
    EXPECT_EQ(shell.LastNote(), "Cannot record the run: No space left on device");

    ScriptedPlayer player(30, Keys([](int) { return std::set<int>{kRight}; }),
                          home.Path() + "/trace.jsonl");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(run, {&player, &shell}), 0);
    shell.End();
    // Said once, not again at the end.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("record"), std::string::npos);
    EXPECT_TRUE(shell.RecordFailed());
}

TEST(RunPlayback, ShowsARecordedRunFrameForFrameThroughTheShellAndOnlyEscStopsIt) {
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

    // The watcher's keys by loop frame; the player's settings start muted.
    const auto play = [&](const std::function<std::set<int>(int)>& keysAt, ShellRun& shellRun) {
        shell::Settings muted;
        muted.mute = true;
        std::string error;
        EXPECT_TRUE(shell::SaveSettings(shell::SettingsPath(shellRun.config()), muted, &error));
        shellRun.tweak = [&playback](PlayerShellOptions& options) {
            options.playback = &playback.Script();
            options.recordPath.clear();
        };
        ScriptedPlayer watcher(1000, Keys(keysAt), shellRun.tracePath());
        EXPECT_EQ(shellRun.Run(watcher, playback.Seed()), 0);
        return watcher.frames.size();
    };
    // F12 and M along the way do not stop it: the whole run plays, then it ends by itself.
    ShellRun watched;
    EXPECT_EQ(play(
                  [](int f) {
                      return f == 140   ? std::set<int>{kF12}
                             : f == 150 ? std::set<int>{shell::kKeyM}
                                        : std::set<int>{};
                  },
                  watched),
              233u);
    const std::string replayed = folder.Path() + "/replayed.jsonl";
    ASSERT_TRUE(ReplayRun(runPath, replayed));
    EXPECT_EQ(ReadText(watched.tracePath()), ReadText(replayed));
    // M worked from the player's own setting (muted), F12 saved a picture; nothing was recorded.
    EXPECT_EQ(watched.note, "Music on");
    std::error_code ec;
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(watched.data() + "/screenshots", ec),
                      std::filesystem::directory_iterator()),
        1);
    EXPECT_FALSE(std::filesystem::exists(watched.data() + "/runs"));
    EXPECT_FALSE(std::filesystem::exists(watched.runPath()));
    EXPECT_FALSE(shell::LoadRecords(shell::RecordsPath(watched.config())).records.hasBest);
    // Esc stops it there; so does any other key no longer.
    ShellRun stopped;
    EXPECT_EQ(
        play([](int f) { return f == 150 ? std::set<int>{kEsc} : std::set<int>{kRight}; }, stopped),
        150u);

    // A run that cannot be read says which file and why.
    for (const std::string& bad : {folder.Path() + "/missing.txt", runPath + ".bad"}) {
        std::ofstream(runPath + ".bad") << "z\nbogus\n";
        RunPlayback none;
        EXPECT_FALSE(none.Load(bad, problem));
        EXPECT_NE(problem.find(bad), std::string::npos) << problem;
    }
}

// --play refuses at once what it cannot show as it was played: a pipe (it once waited for a
// writer), a run past the size cap, and a header whose seed cannot be read (it once played the
// run with seed 1, other frames).
TEST(RunPlayback, UnusableRunsAreRefusedAtOnce) {
    TempFolder folder;
    const std::string fifo = folder.Path() + "/run.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = folder.Path() + "/big.txt";
    std::ofstream(big) << "";
    std::filesystem::resize_file(big, (std::uintmax_t{16} << 20) + 1);
    const std::string badSeed = folder.Path() + "/seed.txt";
    std::ofstream(badSeed) << "# velkaronde run: version 0.1, seed abc\nz *20\n";
    for (const auto& [path, why] :
         {std::pair<std::string, std::string>{fifo, ": not a regular file"},
          {big, ": larger than 16 MB"},
          {badSeed, ":1: bad seed \"abc\""}}) {
        RunPlayback playback;
        std::string problem;
        EXPECT_FALSE(playback.Load(path, problem));
        EXPECT_NE(problem.find(path + why), std::string::npos) << problem;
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

// `--scale 2 --fullscreen`, then M: the file gains the mute and keeps the player's window, on
// a first start (the desktop's scale) as on any other.
TEST(PlayerShell, TheCommandLinesWindowIsNotSaved) {
    for (const bool firstStart : {false, true}) {
        SCOPED_TRACE(firstStart ? "first start" : "later start");
        ShellRun run;
        const std::string path = shell::SettingsPath(run.config());
        shell::Settings chosen;
        chosen.scale = shell::kScaleFit;
        if (!firstStart) {
            ASSERT_TRUE(shell::SaveSettings(path, chosen, nullptr));
        }
        run.scale = 2;
        run.fullscreen = 1;
        ScriptedPlayer player(
            40, Keys([](int f) { return f == 20 ? std::set<int>{shell::kKeyM} : std::set<int>{}; }),
            run.tracePath());
        ASSERT_EQ(run.Run(player), 0);
        const shell::LoadedSettings saved = shell::LoadSettings(path);
        EXPECT_TRUE(saved.warnings.empty());
        EXPECT_TRUE(saved.settings.mute);
        EXPECT_FALSE(saved.settings.fullscreen);
        // The offscreen host's desktop is one screen: scale 1 on a first start.
        EXPECT_EQ(saved.settings.scale, firstStart ? 1 : shell::kScaleFit);
    }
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
    // The note names the folder: "Saved to /tmp/.../data/screenshots/velkaronde-....png" (from the
    // home folder on, when it is there).
    const std::string prefix = "Saved to " + run.data() + "/screenshots/velkaronde-";
    ASSERT_EQ(run.note.rfind(prefix, 0), 0u) << run.note;
    const std::string name = run.note.substr(prefix.size() - std::string("velkaronde-").size());
    const std::string png = ReadText(run.data() + "/screenshots/" + name);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // IHDR: 640 x 480.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));
}

TEST(PlayerShell, TheBossFallingKeepsTheBestTime) {
    // The cast's small world (tests/cast/fixtures/world): from the title into map 0, where the
    // boss waits, shot down in frame 485 with 14085 frames left, on a route of that one map.
    const std::string world = std::string(VELK_SOURCE_DIR) + "/tests/cast/fixtures/world";
    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(script.Parse(ReadText(world + "/fight.txt"), error)) << error.message;
    ShellRun run;
    run.dataDir = world;
    ScriptedPlayer player(
        600,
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
    EXPECT_EQ(records.records.bestTimeLeft, 14085);
    EXPECT_EQ(records.records.bestMaps, 1);
}

TEST(PlayerShell, AMapWalkedIntoAgainCountsOnceOnTheRoute) {
    // The planned playthrough up to map 1, then back over the edge into map 0 and on into map 1
    // again: two maps, not four (the records file refuses more maps than the world has).
    const std::string planned =
        ReadText(std::string(VELK_SOURCE_DIR) + "/tests/replays/full_playthrough.txt");
    const std::size_t cut = planned.find("# frame 564: map 1");
    ASSERT_NE(cut, std::string::npos);
    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(script.Parse(planned.substr(0, cut) + "left *60\nright *60\n", error))
        << error.message;
    ShellRun run;
    std::vector<int> mapsSeen;
    std::vector<int> counted;
    ScriptedPlayer player(
        static_cast<int>(script.FrameCount()),
        [&](int f) {
            unsigned char keys[256];
            int pad = 0;
            script.StateAt(f, keys, pad);
            SetScriptedInput(keys, pad);
            if (run.live != nullptr) {
                counted.push_back(run.live->RunMaps());
            }
        },
        run.tracePath());
    ASSERT_EQ(run.Run(player, 1), 0);
    for (const Frame& frame : player.frames) {
        if (mapsSeen.empty() || mapsSeen.back() != frame.snapshot.mapNumber) {
            mapsSeen.push_back(frame.snapshot.mapNumber);
        }
    }
    ASSERT_EQ(mapsSeen, (std::vector<int>{0, 1, 0, 1})) << "the walk back no longer crosses";
    ASSERT_FALSE(counted.empty());
    EXPECT_EQ(counted.back(), 2);
}

} // namespace

namespace {

// One press of each key at its loop frame (let go in the next).
std::function<void(int)> Presses(const std::vector<std::pair<int, int>>& presses) {
    return Keys([presses](int f) {
        std::set<int> keys;
        for (const auto& [frame, key] : presses) {
            if (f == frame) {
                keys.insert(key);
            }
        }
        return keys;
    });
}

constexpr int kDown = shell::kKeyDown;
constexpr int kLeft = shell::kKeyLeft;
constexpr int kM = shell::kKeyM;

} // namespace

TEST(PlayerShell, MInTheSettingsMenuIsNotUndoneByTheNextChange) {
    // Esc, Down, Z: the settings menu; M mutes; then down to the music volume, one step down.
    std::vector<std::pair<int, int>> presses = {{10, kEsc}, {12, kDown}, {14, kZ}, {16, kM}};
    for (int i = 0; i < 8; ++i) {
        presses.emplace_back(18 + 2 * i, kDown);
    }
    presses.emplace_back(34, kLeft);
    ShellRun run;
    ScriptedPlayer player(40, Presses(presses), run.tracePath());
    ASSERT_EQ(run.Run(player), 0);
    const shell::LoadedSettings saved = shell::LoadSettings(shell::SettingsPath(run.config()));
    EXPECT_EQ(saved.settings.musicVolume, shell::kMaxMusicVolume - 1);
    EXPECT_TRUE(saved.settings.mute);
}

TEST(PlayerShell, ScreenshotsAndThePausedPictureLeaveTheNotesOut) {
    // The title holds still after its logo: every picture of it is the same. A screenshot right
    // after another, and one of the pause menu opened while "Music muted" shows, are the same as
    // those taken with no note up.
    const auto shots = [](const std::vector<std::pair<int, int>>& presses) {
        ShellRun run;
        ScriptedPlayer player(200, Presses(presses), run.tracePath());
        EXPECT_EQ(run.Run(player), 0);
        std::vector<std::string> pngs;
        for (const auto& entry : std::filesystem::directory_iterator(run.data() + "/screenshots")) {
            pngs.push_back(entry.path().string());
        }
        std::sort(pngs.begin(), pngs.end());
        std::vector<std::string> pictures;
        pictures.reserve(pngs.size());
        for (const std::string& png : pngs) {
            pictures.push_back(ReadText(png));
        }
        return pictures;
    };
    const std::vector<std::string> title = shots({{150, kF12}, {160, kF12}});
    ASSERT_EQ(title.size(), 2u);
    EXPECT_TRUE(title[0] == title[1]) << "the second screenshot shows the first one's note";

    const std::vector<std::string> quiet = shots({{150, kEsc}, {170, kF12}});
    const std::vector<std::string> noted = shots({{145, kM}, {150, kEsc}, {170, kF12}});
    ASSERT_EQ(quiet.size(), 1u);
    ASSERT_EQ(noted.size(), 1u);
    EXPECT_TRUE(quiet[0] == noted[0]) << "the paused picture keeps the mute note";
}

TEST(PlayerShell, ALongNoteWrapsWithinTheBandClearOfTheStatusBar) {
    // A screenshot's note names a long folder. In play, the picture outside the notes' band
    // (the life gauge on the left, the clock on the right) is the game's own: the same as in the
    // same run with the notes turned off.
    TempFolder deep;
    const std::string pictures = deep.Path() + "/a-rather-long-folder-name/for-the-player's/"
                                               "own-pictures";
    std::filesystem::create_directories(pictures);
    const auto play = [&pictures](bool overlays, std::vector<std::string>* noteLines) {
        ShellRun run;
        shell::Settings settings;
        settings.overlays = overlays;
        std::string error;
        EXPECT_TRUE(shell::SaveSettings(shell::SettingsPath(run.config()), settings, &error));
        run.tweak = [&pictures](PlayerShellOptions& options) { options.picturesFolder = pictures; };
        std::vector<Color> outside;
        ScriptedPlayer player(
            200,
            [&](int f) {
                if (f == 190) {
                    // The picture of loop frame 189, the note up since 180.
                    for (int y = 0; y < 120; y += 2) {
                        for (int x = 0; x < PlayerShell::kNoteLeft; x += 2) {
                            outside.push_back(ReadPresentedPixel(x, y));
                        }
                        for (int x = PlayerShell::kNoteRight; x < 640; x += 2) {
                            outside.push_back(ReadPresentedPixel(x, y));
                        }
                    }
                    *noteLines = run.live->NoteLines();
                }
                Keys([](int g) {
                    std::set<int> keys;
                    if (g >= kStartPress && g < kStartPress + 2) {
                        keys.insert(kZ);
                    }
                    if (g == 180) {
                        keys.insert(kF12);
                    }
                    return keys;
                })(f);
            },
            run.tracePath());
        EXPECT_EQ(run.Run(player), 0);
        EXPECT_EQ(run.note.rfind("Saved to " + pictures + "/velkaronde-", 0), 0u) << run.note;
        // Every character of the note is on one of its lines.
        std::string joined;
        for (const std::string& line : *noteLines) {
            joined += line;
        }
        std::string note = run.note;
        note.erase(std::remove(note.begin(), note.end(), ' '), note.end());
        joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        EXPECT_EQ(joined, note);
        return outside;
    };
    std::vector<std::string> lines;
    const std::vector<Color> shown = play(true, &lines);
    EXPECT_GE(lines.size(), 2u);
    const std::vector<Color> plain = play(false, &lines);
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(shown == plain) << "the note reaches beyond its band";
}

TEST(PlayerShell, MenusTakeEnterSpaceAndThePlayersOwnKeys) {
    // Left, right, jump and shoot on A, D, W and S. Each way of choosing Resume ends the pause
    // at once: Enter, Space, Keypad Enter, and W (the player's jump); S (their shoot) goes back,
    // which resumes too. Z, nobody's key now, does nothing.
    shell::Settings wasd;
    wasd.bindings.keys = {{{0x1E}, {0x20}, {0x11}, {0x1F}}};
    for (const int key : {shell::kKeyEnter, kSpace, 0x9C, 0x11, 0x1F, kZ}) {
        ShellRun run;
        std::string error;
        ASSERT_TRUE(shell::SaveSettings(shell::SettingsPath(run.config()), wasd, &error));
        ScriptedPlayer player(60, Presses({{10, kEsc}, {20, key}}), run.tracePath());
        ASSERT_EQ(run.Run(player), 0);
        const bool resumed = player.loopOfGameFrame.back() == 59;
        EXPECT_EQ(resumed, key != kZ) << "key " << key;
    }
}

TEST(PlayerShell, OnlyRunsThatReachedPlayAreKeptAmongTheLastFive) {
    TempFolder home;
    const auto start = [&home](bool play) {
        ShellRun run;
        run.tweak = [&home](PlayerShellOptions& options) {
            options.recordPath.clear();
            options.dataHome = home.Path();
        };
        ScriptedPlayer player(140,
                              Presses(play ? std::vector<std::pair<int, int>>{{kStartPress, kZ}}
                                           : std::vector<std::pair<int, int>>{}),
                              run.tracePath());
        EXPECT_EQ(run.Run(player), 0);
    };
    const auto runs = [&home] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(home.Path() + "/runs")) {
            names.push_back(entry.path().filename().string());
        }
        return names.size();
    };
    start(true);
    ASSERT_EQ(runs(), 1u);
    for (int i = 0; i < 6; ++i) {
        start(false);
    }
    EXPECT_EQ(runs(), 1u); // starts that stayed on the title are not kept
}

TEST(PlayerShell, RestartBeginsAFreshRunWhoseFileReplaysToTheSameFrames) {
    // Play for a while, then Esc, Restart, Yes (Z held a little); a fresh run from the title,
    // played on. Its run file (run-2.txt beside run.txt) replays to the frames played after it.
    constexpr int kRestartAt = 320;
    ShellRun run;
    int restartGameFrame = -1;
    ScriptedPlayer player(700, Keys([](int f) {
                              std::set<int> keys;
                              if ((f >= kStartPress && f < kStartPress + 2) ||
                                  (f >= kRestartAt + 140 && f < kRestartAt + 142)) {
                                  keys.insert(kZ); // starts play, the first and the second time
                              }
                              if (f > 150 && f % 90 < 60) {
                                  keys.insert(kRight);
                              }
                              if (f == 300) {
                                  keys.insert(kEsc);
                              }
                              if (f == 304 || f == 308 || f == 316) {
                                  keys.insert(kDown); // Settings, Restart; then Yes
                              }
                              if (f == 312 || (f >= kRestartAt && f < kRestartAt + 6)) {
                                  keys.insert(kZ);
                              }
                              return keys;
                          }),
                          run.tracePath());
    ASSERT_EQ(run.Run(player, 77), 0);
    for (std::size_t i = 0; i < player.frames.size(); ++i) {
        if (player.loopOfGameFrame[i] == kRestartAt) {
            restartGameFrame = static_cast<int>(i);
        }
    }
    ASSERT_GE(restartGameFrame, 0) << "no game frame ran in the frame Yes was chosen";
    EXPECT_EQ(player.frames[static_cast<std::size_t>(restartGameFrame)].snapshot.phase,
              GamePhase::Title);
    EXPECT_EQ(player.frames[static_cast<std::size_t>(restartGameFrame)].snapshot.phaseFrames, 1);

    const std::string second = run.home.Path() + "/run-2.txt";
    ASSERT_EQ(ReadText(second).rfind("# velkaronde run: version test, seed 77\n", 0), 0u);
    const std::string replayed = run.home.Path() + "/replayed.jsonl";
    ASSERT_TRUE(ReplayRun(second, replayed));
    // Lines without their frame numbers ({"f":N,...}).
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            out.push_back(line.substr(line.find(',')));
        }
        return out;
    };
    const std::vector<std::string> all = lines(ReadText(run.tracePath()));
    std::vector<std::string> fresh(all.begin() + restartGameFrame, all.end());
    std::vector<std::string> again = lines(ReadText(replayed));
    ASSERT_EQ(fresh.size(), again.size());
    // The frame of the restart also lists the sounds stopped as the scene was made anew, which a
    // start of the game does before its first frame: the rest of the line must agree.
    const auto withoutSounds = [](const std::string& line) {
        const std::size_t from = line.find(",\"snd\":[");
        const std::size_t to = line.find(",\"rand\":", from);
        return from == std::string::npos || to == std::string::npos
                   ? line
                   : line.substr(0, from) + line.substr(to);
    };
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(withoutSounds(fresh[0]), withoutSounds(again[0]));
    fresh[0] = again[0];
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        ASSERT_EQ(fresh[i], again[i]) << "frame " << i << " of the fresh run";
    }
    // The first run's file ends where the restart came.
    EXPECT_FALSE(ReadText(run.runPath()).empty());
}

namespace {

// velkaronde-replay --verify on a run, from the source folder (where the game's data is): its
// one JSON line.
nlohmann::json Verify(const std::string& runPath, const std::string& outPath) {
    const std::string command = std::string("cd '") + VELK_SOURCE_DIR + "' && '" +
                                VELK_REPLAY_TOOL + "' --verify '" + runPath + "' >'" + outPath +
                                "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return nlohmann::json::parse(ReadText(outPath), nullptr, false);
}

// Frames of play on each map, in the order first reached, counted from the game's own snapshots.
std::vector<shell::Split> SplitsSeen(const std::vector<Frame>& frames, std::size_t end) {
    std::vector<shell::Split> splits;
    for (std::size_t i = 0; i < end && i < frames.size(); ++i) {
        const FrameSnapshot& s = frames[i].snapshot;
        if (s.phase != GamePhase::Play) {
            continue;
        }
        auto at = std::find_if(splits.begin(), splits.end(),
                               [&s](const shell::Split& x) { return x.map == s.mapNumber; });
        if (at == splits.end()) {
            at = splits.insert(splits.end(), {s.mapNumber, 0});
        }
        ++at->frames;
    }
    return splits;
}

// The planned playthrough through the shell, with the full splits panel against an older, slower
// best run: the new best keeps its splits and its run beside records.toml, the run verifies to
// the time and maps the records hold, the panel and the ending compare only the maps both routes
// went through, and the game's frames (the trace) are those of the run replayed without a shell.
TEST(PlayerShell, ABestTimeKeepsItsSplitsAndARunThatVerifiesToIt) {
    const std::string planned =
        std::string(VELK_SOURCE_DIR) + "/tests/replays/full_playthrough.txt";
    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(script.Parse(ReadText(planned), error)) << error.message;
    ShellRun run;
    // A numbered version, as the game writes: the judge refuses a run it cannot place.
    run.tweak = [](PlayerShellOptions& options) { options.version = "0.1"; };
    std::filesystem::create_directories(run.config());
    const shell::Records older{true, 100, 3, {{0, 600}, {1, 400}, {20, 5000}}, "", {}};
    ASSERT_TRUE(shell::SaveRecords(shell::RecordsPath(run.config()), older, nullptr));
    shell::Settings settings;
    settings.splits = shell::SplitsPanel::Full;
    ASSERT_TRUE(shell::SaveSettings(shell::SettingsPath(run.config()), settings, nullptr));

    // Pictures for docs/screenshots/ when asked for: the panel in play and the ending's table.
    const char* shots = std::getenv("VELK_SPLITS_SCREENSHOTS");
    constexpr int kInPlay = 2300;
    constexpr int kEnding = 8200;
    std::vector<std::vector<std::string>> lines; // the panel as drawn in each loop frame
    ScriptedPlayer player(
        static_cast<int>(script.FrameCount()) + 1,
        [&](int f) {
            unsigned char keys[256];
            int pad = 0;
            script.StateAt(f, keys, pad);
            SetScriptedInput(keys, pad);
            if (run.live != nullptr && f > 0) {
                lines.push_back(run.live->SplitsLines()); // of loop frame f - 1
            }
            if (shots != nullptr && (f == kInPlay + 1 || f == kEnding + 1)) {
                const std::string name = f == kInPlay + 1 ? "/splits.png" : "/ending-splits.png";
                EXPECT_TRUE(SaveScreenshot((shots + name).c_str()));
            }
        },
        run.tracePath());
    ASSERT_EQ(run.Run(player, 1), 0);
    ASSERT_EQ(player.frames.size(), script.FrameCount() + 1); // no pause: loop frame = game frame

    const shell::LoadedRecords kept = shell::LoadRecords(shell::RecordsPath(run.config()));
    EXPECT_TRUE(kept.warnings.empty()) << kept.warnings.front();
    const shell::Records& best = kept.records;
    ASSERT_TRUE(best.hasBest);
    EXPECT_GT(best.bestTimeLeft, older.bestTimeLeft);
    EXPECT_EQ(best.bestSplits, SplitsSeen(player.frames, player.frames.size()));
    EXPECT_EQ(static_cast<int>(best.bestSplits.size()), best.bestMaps);
    ASSERT_EQ(best.bestRun, shell::kBestRunName);

    // The kept run and the planned one verify to what the records hold.
    for (const std::string& path :
         {shell::BestRunPath(shell::RecordsPath(run.config()), best), planned}) {
        SCOPED_TRACE(path);
        const nlohmann::json verdict = Verify(path, run.home.Path() + "/verdict.json");
        EXPECT_EQ(verdict.value("finished", false), true);
        EXPECT_EQ(verdict.value("time_left_frames", -1), best.bestTimeLeft);
        EXPECT_EQ(verdict.value("maps", -1), best.bestMaps);
        EXPECT_EQ(verdict.value("seed", -1), 1);
    }

    // In play the panel is the route so far against the older run: map 0 at a second of play.
    std::size_t second = 0;
    while (second < player.frames.size() &&
           SplitsSeen(player.frames, second + 1) != std::vector<shell::Split>{{0, 60}}) {
        ++second;
    }
    ASSERT_LT(second, lines.size());
    EXPECT_EQ(lines[second], (std::vector<std::string>{"Map 0 1.00 -9.00"}));
    // On map 2, not on the older route: no difference there.
    const std::vector<std::string>& third = lines[static_cast<std::size_t>(kInPlay)];
    const std::vector<shell::Split> route = SplitsSeen(player.frames, kInPlay + 1);
    ASSERT_EQ(third.size(), route.size());
    EXPECT_EQ(third[0], "Map 0 " + shell::FormatSplit(route[0].frames) + " " +
                            shell::FormatDelta(route[0].frames - 600));
    EXPECT_EQ(third[2], "Map 2 " + shell::FormatSplit(route[2].frames));
    // Before the boss the route is long: its latest eight maps, the boss's keep last.
    const std::vector<std::string>& boss = lines[7900];
    ASSERT_EQ(boss.size(), 8u);
    EXPECT_EQ(boss.back().rfind("Map 24 ", 0), 0u) << boss.back();
    // The ending: the whole route.
    EXPECT_EQ(lines[static_cast<std::size_t>(kEnding)].size(), best.bestSplits.size());

    // The shell's panel is not in the game's frames.
    const std::string replayTrace = run.home.Path() + "/replayed.jsonl";
    ASSERT_TRUE(ReplayRun(run.runPath(), replayTrace));
    EXPECT_EQ(ReadText(replayTrace), ReadText(run.tracePath()));
}

} // namespace

namespace {

// The compact panel on the cast's small world: one line, the map the hero is on against the best
// run's split there, from the first frame of play to the boss's fall; the ending shows the table.
TEST(PlayerShell, TheCompactPanelIsTheCurrentMapAgainstTheBestRun) {
    const std::string world = std::string(VELK_SOURCE_DIR) + "/tests/cast/fixtures/world";
    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(script.Parse(ReadText(world + "/fight.txt"), error)) << error.message;
    ShellRun run;
    run.dataDir = world;
    std::filesystem::create_directories(run.config());
    ASSERT_TRUE(shell::SaveRecords(shell::RecordsPath(run.config()),
                                   {true, 10, 1, {{0, 300}}, "", {}}, nullptr));
    shell::Settings settings;
    settings.splits = shell::SplitsPanel::Compact;
    ASSERT_TRUE(shell::SaveSettings(shell::SettingsPath(run.config()), settings, nullptr));
    std::vector<std::vector<std::string>> lines;
    ScriptedPlayer player(
        static_cast<int>(script.FrameCount()),
        [&](int f) {
            unsigned char keys[256];
            int pad = 0;
            script.StateAt(f, keys, pad);
            SetScriptedInput(keys, pad);
            if (run.live != nullptr && f > 0) {
                lines.push_back(run.live->SplitsLines());
            }
        },
        run.tracePath());
    ASSERT_EQ(run.Run(player, 1), 0);
    int play = 0;
    int ending = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const FrameSnapshot& s = player.frames[i].snapshot;
        SCOPED_TRACE(i);
        if (s.phase == GamePhase::Play) {
            ++play;
            EXPECT_EQ(lines[i], (std::vector<std::string>{"Map 0 " + shell::FormatSplit(play) +
                                                          " " + shell::FormatDelta(play - 300)}));
        } else if (s.phase == GamePhase::Ending) {
            ++ending;
            EXPECT_EQ(lines[i], (std::vector<std::string>{"Map 0 " + shell::FormatSplit(play) +
                                                          " " + shell::FormatDelta(play - 300)}));
        } else if (s.phase == GamePhase::Title) {
            EXPECT_TRUE(lines[i].empty());
        }
    }
    EXPECT_GT(play, 300);
    EXPECT_GT(ending, 0);
    EXPECT_EQ(shell::LoadRecords(shell::RecordsPath(run.config())).records.bestSplits,
              (std::vector<shell::Split>{{0, play}}));
}

} // namespace
