// Racing the clock through the player's shell on the offscreen host: the ghost of the best run
// keeps pace with the player from the first frame of play and leaves the game's frames alone, and
// practice's saved states put the whole game back where it was, without a best time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../Sanitized.h"
#include "ShellRun.h"
#include "app/runs/RunVerify.h"
#include "input/InputScript.h"
#include "platform/tools/PlatformTools.h"
#include "shell/KeyNames.h"
#include "shell/Records.h"
#include "shell/Settings.h"
#include "shell/Splits.h"

namespace {

const std::string kWorld = std::string(VELK_SOURCE_DIR) + "/tests/cast/fixtures/world";

InputScript Script(const std::string& text) {
    InputScript script;
    InputScriptError error;
    EXPECT_TRUE(script.Parse(text, error)) << error.message;
    return script;
}

// The cast world's fight (play starts in frame 121, the boss falls in frame 485) as this
// config folder's best run, kept beside records.toml as a finished game keeps it.
void KeepBestRun(const ShellRun& run, const std::string& runText, int timeLeft) {
    std::filesystem::create_directories(run.config());
    shell::Records kept;
    std::string error;
    ASSERT_TRUE(shell::SaveBestRecords(shell::RecordsPath(run.config()),
                                       {true, timeLeft, 1, {{0, 364}}, "", {}}, runText, &kept,
                                       &error))
        << error;
    ASSERT_EQ(kept.bestRun, shell::kBestRunName);
}

void SetGhost(const ShellRun& run, bool on) {
    shell::Settings settings;
    settings.ghost = on;
    ASSERT_TRUE(shell::SaveSettings(shell::SettingsPath(run.config()), settings, nullptr));
}

void Press(const InputScript& script, std::int64_t frame) {
    unsigned char keys[256];
    int pad = 0;
    script.StateAt(frame, keys, pad);
    SetScriptedInput(keys, pad);
}

// The best run starts play in frame 121; this one waits 45 frames more on the title. From its
// first frame of play the ghost is where the hero is, frame for frame (the same keys from there
// on), and the game's frames are the same with the ghost as without it.
TEST(Ghost, KeepsPaceFromTheFirstFrameOfPlayAndLeavesTheGameAlone) {
    const std::string fight = ReadText(kWorld + "/fight.txt");
    const std::string best = "# velkaronde run: version test, seed 1\n" + fight;
    const InputScript late = Script("*45\n" + fight);

    std::string traces[2];
    for (const bool ghostOn : {true, false}) {
        SCOPED_TRACE(ghostOn ? "ghost on" : "ghost off");
        ShellRun run;
        run.dataDir = kWorld;
        KeepBestRun(run, best, 14085);
        SetGhost(run, ghostOn);
        int compared = 0;
        int firstPlay = -1;
        ScriptedPlayer* seen = nullptr;
        ScriptedPlayer player(
            static_cast<int>(late.FrameCount()),
            [&](int f) {
                Press(late, f);
                if (run.live == nullptr || seen == nullptr || seen->frames.empty()) {
                    return;
                }
                const FrameSnapshot& hero = seen->frames.back().snapshot;
                const Ghost& ghost = run.live->CurrentGhost();
                // Switched off, the ghost is not even read.
                ASSERT_EQ(ghost.Loaded(), ghostOn);
                if (hero.phase == GamePhase::Play && firstPlay < 0) {
                    firstPlay = f;
                    EXPECT_EQ(ghost.Running(), ghostOn);
                    // The best run is short: it has been looked through on the title.
                    EXPECT_EQ(ghost.Showing(), ghostOn);
                }
                if (hero.phase != GamePhase::Play || !ghost.Showing()) {
                    return;
                }
                const FrameSnapshot& g = ghost.Snapshot();
                EXPECT_EQ(ghost.PlayedFrames(), f - firstPlay + 1);
                EXPECT_EQ(g.phase, GamePhase::Play);
                EXPECT_EQ(g.timeCount, hero.timeCount);
                EXPECT_EQ(g.objects.size(), hero.objects.size());
                EXPECT_EQ(g.objects.front().x, hero.objects.front().x);
                EXPECT_EQ(g.objects.front().y, hero.objects.front().y);
                EXPECT_EQ(g.objects.front().image, hero.objects.front().image);
                ++compared;
            },
            run.tracePath());
        seen = &player;
        ASSERT_EQ(run.Run(player, 1), 0);
        EXPECT_EQ(firstPlay, 121 + 45 + 1); // the frame after the first of play
        if (ghostOn) {
            EXPECT_GT(compared, 300);
        } else {
            EXPECT_EQ(compared, 0);
        }
        traces[ghostOn ? 0 : 1] = ReadText(run.tracePath());
    }
    ASSERT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}

// A best run file with two attempts: the first stands a second before it walks, and its boss
// falls with less time left than the second's (whose random numbers go on from the first's). The
// ghost plays the second, the one the records keep: its boss falls with the best time left.
TEST(Ghost, PlaysTheAttemptThatMadeTheBestTime) {
    const std::string fight = ReadText(kWorld + "/fight.txt");
    std::string slow = fight;
    const std::string walk = "# Land, then walk right towards the enemies.\n";
    ASSERT_NE(slow.find(walk), std::string::npos);
    slow.insert(slow.find(walk), "*60\n");
    const std::string header = "# velkaronde run: version test, seed 1\n";
    const std::string best = header + slow + fight;
    RunVerdict both;
    RunVerdict first;
    ASSERT_EQ(VerifyRun(Script(best), kWorld, &both), 0);
    ASSERT_EQ(VerifyRun(Script(header + slow), kWorld, &first), 0);
    ASSERT_TRUE(both.finished);
    ASSERT_GT(both.timeLeft, first.timeLeft); // the second attempt is the best

    const InputScript script = Script(fight);
    ShellRun run;
    run.dataDir = kWorld;
    KeepBestRun(run, best, both.timeLeft);
    SetGhost(run, true);
    int ghostTimeLeft = -1;
    ScriptedPlayer player(
        static_cast<int>(script.FrameCount()),
        [&](int f) {
            Press(script, f);
            if (run.live == nullptr) {
                return;
            }
            const Ghost& ghost = run.live->CurrentGhost();
            if (ghostTimeLeft < 0 && ghost.Showing() &&
                ghost.Snapshot().phase == GamePhase::VictoryPause) {
                ghostTimeLeft = ghost.Snapshot().timeCount;
            }
        },
        run.tracePath());
    ASSERT_EQ(run.Run(player, 1), 0);
    EXPECT_EQ(ghostTimeLeft, both.timeLeft);
}

// A best run found late (a long file, looked through a slice a frame) appears in play once
// found, caught up with the player frame for frame: from then on it is where the hero is.
TEST(Ghost, FoundLateItCatchesUpAndKeepsPace) {
    const std::string fight = ReadText(kWorld + "/fight.txt");
    // 8,758 frames at 40 a frame: found in frame 219, a hundred frames into play.
    const std::string best = "# velkaronde run: version test, seed 1\n" + fight + "*8000\n";
    const InputScript script = Script(fight);
    ShellRun run;
    run.dataDir = kWorld;
    run.ghostFramesPerFrame = 40;
    KeepBestRun(run, best, 14085);
    SetGhost(run, true);
    int firstPlay = -1;
    int firstShown = -1;
    int compared = 0;
    ScriptedPlayer* seen = nullptr;
    ScriptedPlayer player(
        static_cast<int>(script.FrameCount()),
        [&](int f) {
            Press(script, f);
            if (run.live == nullptr || seen == nullptr || seen->frames.empty()) {
                return;
            }
            const FrameSnapshot& hero = seen->frames.back().snapshot;
            const Ghost& ghost = run.live->CurrentGhost();
            if (hero.phase != GamePhase::Play) {
                return;
            }
            if (firstPlay < 0) {
                firstPlay = f;
                EXPECT_FALSE(ghost.Showing()); // still looking through the run
            }
            if (!ghost.Showing()) {
                EXPECT_LT(firstShown, 0) << "the ghost went away in frame " << f;
                return;
            }
            if (firstShown < 0) {
                firstShown = f;
            }
            const FrameSnapshot& g = ghost.Snapshot();
            EXPECT_EQ(ghost.PlayedFrames(), f - firstPlay + 1);
            EXPECT_EQ(g.timeCount, hero.timeCount);
            EXPECT_EQ(g.objects.size(), hero.objects.size());
            EXPECT_EQ(g.objects.front().x, hero.objects.front().x);
            ++compared;
        },
        run.tracePath());
    seen = &player;
    ASSERT_EQ(run.Run(player, 1), 0);
    EXPECT_GT(firstShown, firstPlay + 50);
    EXPECT_GT(compared, 100);
}

// A best run file of a header and 80,000 lines of "*2147483647" (960 KB) stands for five
// thousand years of frames. The ghost looks through no more of it than the judge would, a few
// milliseconds a frame, and the game never waits for it: play starts at the press, and no frame
// takes long.
TEST(Ghost, AHostileBestRunNeverHoldsUpAFrame) {
    std::string best = "# velkaronde run: version test, seed 1\n";
    for (int line = 0; line < 80000; ++line) {
        best += "*2147483647\n";
    }
    const InputScript script = Script(ReadText(kWorld + "/fight.txt"));
    ShellRun run;
    run.dataDir = kWorld;
    run.ghostSlice = PlayerShellOptions().ghostSlice; // the game's own, by the clock
    run.ghostFramesPerFrame = PlayerShellOptions().ghostFramesPerFrame;
    KeepBestRun(run, best, 14085);
    SetGhost(run, true);
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double longest = 0.0;
    int longestAt = -1;
    int firstPlay = -1;
    ScriptedPlayer* seen = nullptr;
    ScriptedPlayer player(
        static_cast<int>(script.FrameCount()),
        [&](int f) {
            Press(script, f);
            const Clock::time_point now = Clock::now();
            if (f > 0 && std::chrono::duration<double>(now - last).count() > longest) {
                longest = std::chrono::duration<double>(now - last).count();
                longestAt = f;
            }
            last = now;
            if (run.live == nullptr || seen == nullptr || seen->frames.empty()) {
                return;
            }
            ASSERT_TRUE(run.live->CurrentGhost().Loaded());
            EXPECT_FALSE(run.live->CurrentGhost().Showing()); // no finish within the cap
            if (firstPlay < 0 && seen->frames.back().snapshot.phase == GamePhase::Play) {
                firstPlay = f;
            }
        },
        run.tracePath());
    seen = &player;
    ASSERT_EQ(run.Run(player, 1), 0);
    EXPECT_EQ(firstPlay, 122); // the frame after the first of play, as without a ghost
    // A few milliseconds of the ghost's a frame; a second allows for a loaded machine, two for
    // one under the sanitizers (the whole look through this file would take hours).
    EXPECT_LT(longest, kSanitized ? 2.0 : 1.0) << "before loop frame " << longestAt;
}

// The ghost is drawn see-through where the best run's hero is: a hero who stands still after
// the start sees it walk away, and with the ghost off it is not there.
TEST(Ghost, IsDrawnWhereTheBestRunsHeroIsAndOnlyWhenOn) {
    const std::string planned =
        std::string(VELK_SOURCE_DIR) + "/tests/replays/full_playthrough.txt";
    const InputScript script = Script(ReadText(planned));
    int start = 0; // the planned run's first press of Z starts play
    for (;; ++start) {
        unsigned char keys[256];
        int pad = 0;
        script.StateAt(start, keys, pad);
        if (keys[shell::kKeyZ] != 0) {
            break;
        }
    }
    const char* shots = std::getenv("VELK_GHOST_SCREENSHOT");
    const int look = start + 100; // into play: the ghost is on its way
    std::vector<Color> pictures[2];
    for (int c = 0; c < 2; ++c) {
        ShellRun run;
        KeepBestRun(run, ReadText(planned), 8865);
        SetGhost(run, c == 0);
        ScriptedPlayer player(
            look + 2,
            [&](int f) {
                unsigned char keys[256] = {};
                keys[shell::kKeyZ] = f == start ? 1 : 0; // start, then stand
                SetScriptedInput(keys, 0);
                if (f == look + 1) {
                    ASSERT_TRUE(ReadPresentedPicture(pictures[c]));
                    if (shots != nullptr && c == 0) {
                        EXPECT_TRUE(SaveScreenshot(shots)); // for the README
                    }
                }
            },
            run.tracePath());
        ASSERT_EQ(run.Run(player, 1), 0);
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    int changed = 0;
    for (std::size_t i = 0; i < pictures[0].size(); ++i) {
        if (pictures[0][i] != pictures[1][i]) {
            ++changed;
        }
    }
    // About a hero's size of pixels, and nothing beyond.
    EXPECT_GT(changed, 100);
    EXPECT_LT(changed, 64 * 64);
}

// Practice on from the pause menu before play; F5 saves in play, F8 loads it: the frame after the
// load is the frame after the save again. The run is marked as practice and never becomes a best
// time, the map select starts map 0 again from its first frame of play.
TEST(Practice, SavedStatesPutTheGameBackAndThePracticeRunIsNoBestTime) {
    const InputScript fight = Script(ReadText(kWorld + "/fight.txt"));
    ShellRun run;
    run.dataDir = kWorld;
    std::filesystem::create_directories(run.config());
    ASSERT_TRUE(shell::SaveSettings(shell::SettingsPath(run.config()), shell::Settings{}, nullptr));

    // Loop frames of the menus (the game does not run in them) and of the keys.
    constexpr int kPause = 60;   // on the logo: Esc, Down x3 to Practice, Z, Esc
    constexpr int kSave = 240;   // F5
    constexpr int kLoad = 262;   // F8
    constexpr int kSelect = 300; // Esc, Down x4 to Map select, Z, Z on map 0
    std::int64_t offset = 0;     // script frames the loads have taken back
    int saveGame = -1;           // the game frame F5 came before
    int loadGame = -1;
    int selectGame = -1;
    int firstPlay = -1;
    ScriptedPlayer* seen = nullptr;
    ScriptedPlayer player(
        900,
        [&](int f) {
            const auto ran = static_cast<std::int64_t>(seen->frames.size());
            if (f == kSave) {
                saveGame = static_cast<int>(ran);
            }
            if (f == kLoad) {
                loadGame = static_cast<int>(ran);
                offset += loadGame - saveGame; // the script goes on from the save
            }
            if (f == kSelect + 25) {
                // The menu closed in the frame before: this game frame starts from the map's
                // start, the frame after the first of play.
                selectGame = static_cast<int>(ran);
                offset += selectGame - (firstPlay + 1);
            }
            unsigned char keys[256];
            int pad = 0;
            fight.StateAt(ran - offset, keys, pad);
            const std::set<int> menu = {kPause,      kPause + 4,   kPause + 8,   kPause + 12,
                                        kPause + 16, kPause + 20,  kSelect,      kSelect + 4,
                                        kSelect + 8, kSelect + 12, kSelect + 16, kSelect + 20,
                                        kSelect + 24};
            if (menu.count(f) != 0) {
                std::fill(keys, keys + 256, 0);
                if (f == kPause || f == kPause + 20 || f == kSelect) {
                    keys[shell::kKeyEscape] = 1; // open; the last closes the menu again
                } else if (f == kPause + 16 || f == kSelect + 20 || f == kSelect + 24) {
                    keys[shell::kKeyZ] = 1; // Practice; Map select, then map 0
                } else {
                    keys[shell::kKeyDown] = 1;
                }
            }
            if (f == kSave) {
                keys[shell::kKeyF5] = 1;
            }
            if (f == kLoad) {
                keys[shell::kKeyF8] = 1;
            }
            SetScriptedInput(keys, pad);
            if (firstPlay < 0 && !seen->frames.empty() &&
                seen->frames.back().snapshot.phase == GamePhase::Play) {
                firstPlay = static_cast<int>(ran) - 1;
            }
        },
        run.tracePath());
    seen = &player;
    ASSERT_EQ(run.Run(player, 1), 0);
    ASSERT_GT(saveGame, 0);
    ASSERT_GT(loadGame, saveGame);
    const auto at = [&](int frame) -> const FrameSnapshot& {
        return player.frames.at(static_cast<std::size_t>(frame)).snapshot;
    };
    // The frame after the load is the one after the save, all of it.
    for (const auto& pair : {std::make_pair(saveGame, loadGame)}) {
        const FrameSnapshot& a = at(pair.first);
        const FrameSnapshot& b = at(pair.second);
        EXPECT_EQ(a.phase, GamePhase::Play);
        EXPECT_EQ(b.timeCount, a.timeCount);
        EXPECT_EQ(b.phaseFrames, a.phaseFrames);
        EXPECT_EQ(b.scrollX, a.scrollX);
        ASSERT_EQ(b.objects.size(), a.objects.size());
        for (std::size_t i = 0; i < a.objects.size(); ++i) {
            EXPECT_EQ(b.objects[i].x, a.objects[i].x) << i;
            EXPECT_EQ(b.objects[i].y, a.objects[i].y) << i;
            EXPECT_EQ(b.objects[i].hp, a.objects[i].hp) << i;
        }
    }
    // The map select: the first frame of play on map 0 again.
    ASSERT_GT(selectGame, loadGame);
    ASSERT_GE(firstPlay, 0);
    EXPECT_EQ(at(selectGame).timeCount, at(firstPlay + 1).timeCount);
    EXPECT_EQ(at(selectGame).objects.front().x, at(firstPlay + 1).objects.front().x);

    // The boss fell in the practice run.
    EXPECT_TRUE(std::any_of(player.frames.begin(), player.frames.end(), [](const Frame& frame) {
        return frame.snapshot.phase == GamePhase::VictoryPause;
    }));
    // Marked in its header, never a best time, and --verify does not take it as finished.
    const std::string text = ReadText(run.runPath());
    EXPECT_EQ(text.find("# velkaronde run: version test, seed 1\n# practice\n"), 0u) << text;
    const InputScript kept = Script(text);
    EXPECT_TRUE(kept.Practice());
    EXPECT_FALSE(shell::LoadRecords(shell::RecordsPath(run.config())).records.hasBest);
}

} // namespace

namespace {

// Best segments: a finished run that spends fewer frames on a map than any before keeps them,
// even when its time is no best, and the ending's table marks that map gold; one that does not
// changes nothing.
TEST(Splits, AMapFasterThanEverBeforeIsGoldAndKept) {
    const InputScript fight = Script(ReadText(kWorld + "/fight.txt"));
    struct Case {
        int segment; // the frames map 0's best segment holds before the run
        bool gold;
    };
    for (const Case c : {Case{400, true}, Case{300, false}}) {
        SCOPED_TRACE(c.segment);
        ShellRun run;
        run.dataDir = kWorld;
        std::filesystem::create_directories(run.config());
        // A best time this run cannot beat, on another route.
        const shell::Records before{true, 99999, 2, {{5, 100}, {6, 100}}, "", {{0, c.segment}}};
        ASSERT_TRUE(shell::SaveRecords(shell::RecordsPath(run.config()), before, nullptr));
        shell::Settings settings;
        settings.splits = shell::SplitsPanel::Compact;
        ASSERT_TRUE(shell::SaveSettings(shell::SettingsPath(run.config()), settings, nullptr));
        std::vector<std::string> ending;
        int play = 0;
        ScriptedPlayer* seen = nullptr;
        ScriptedPlayer player(
            static_cast<int>(fight.FrameCount()),
            [&](int f) {
                Press(fight, f);
                if (run.live == nullptr || seen->frames.empty()) {
                    return;
                }
                const GamePhase phase = seen->frames.back().snapshot.phase;
                play += phase == GamePhase::Play ? 1 : 0;
                if (phase == GamePhase::Ending && ending.empty()) {
                    ending = run.live->SplitsLines();
                }
            },
            run.tracePath());
        seen = &player;
        ASSERT_EQ(run.Run(player, 1), 0);
        ASSERT_GT(play, 300);
        ASSERT_LT(play, 400);
        ASSERT_EQ(ending.size(), 1u);
        EXPECT_EQ(ending[0], "Map 0 " + shell::FormatSplit(play) + (c.gold ? " gold" : ""));
        const shell::Records after = shell::LoadRecords(shell::RecordsPath(run.config())).records;
        EXPECT_EQ(after.bestTimeLeft, 99999);
        EXPECT_EQ(after.bestSplits, before.bestSplits);
        EXPECT_EQ(after.bestRun, "");
        EXPECT_EQ(after.bestSegments, (std::vector<shell::Split>{{0, c.gold ? play : c.segment}}));
    }
}

} // namespace
