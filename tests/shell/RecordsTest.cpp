/*
 * Checks how finished runs become records, how those are written and read back, and how a run is
 * compared with them map by map. RecordFinish judges a run as a whole while RecordSegments keeps a
 * minimum for each map, and the two must not disturb each other. Parsing is tested on strings
 * under a made-up file name, so that the file, line and entry named in a warning can be matched.
 * Times are counted in frames throughout, at 60 to the second, and become text only in the Format
 * functions.
 */
#include "shell/Records.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "shell/Splits.h"

using namespace shell;

// More time left wins, and the number of maps only breaks a tie: at 5000 frames 18 maps lose to
// 17, but 16 win. The record carries over from row to row, so the order of the rows matters.
TEST(Records, KeepTheRunWithTheMostTimeLeft) {
    struct Step {
        int timeLeft, maps;
        bool better;
        // The whole record after the step, so that a losing run is seen to change nothing.
        Records after;
    };
    Records r;
    for (const Step& s : {Step{5000, 17, true, {true, 5000, 17, {}, "", {}}},
                          Step{4999, 15, false, {true, 5000, 17, {}, "", {}}},
                          Step{5000, 18, false, {true, 5000, 17, {}, "", {}}},
                          Step{5000, 16, true, {true, 5000, 16, {}, "", {}}},
                          Step{9000, 25, true, {true, 9000, 25, {}, "", {}}}}) {
        EXPECT_EQ(RecordFinish(r, s.timeLeft, s.maps), s.better) << s.timeLeft;
        EXPECT_EQ(r, s.after) << s.timeLeft;
    }
    // The first finished run is a record even with no time to spare.
    Records first;
    EXPECT_TRUE(RecordFinish(first, 0, 15));
}

// Each map keeps the fewest frames any finished run spent on it, by any route; a new best run
// leaves them be.
TEST(Records, BestSegmentsKeepTheFewestFramesOfEachMap) {
    Records r;
    EXPECT_TRUE(RecordSegments(r, {{0, 600}, {1, 400}}));
    EXPECT_EQ(r.bestSegments, (std::vector<Split>{{0, 600}, {1, 400}}));
    EXPECT_FALSE(RecordSegments(r, {{0, 600}, {1, 450}})); // equal is no better
    // True as soon as one map improves: map 0 falls from 600 to 590 and map 2 is new, while 500 on
    // map 1 loses to 400. The list ends as 0, 1, 2 although the run went 0, 2, 1.
    EXPECT_TRUE(RecordSegments(r, {{0, 590}, {2, 800}, {1, 500}}));
    EXPECT_EQ(r.bestSegments, (std::vector<Split>{{0, 590}, {1, 400}, {2, 800}}));
    // The new best run is slower on both maps than the segments. Its own 700 and 450 go into
    // bestSplits, and the segments stay at 590 and 400.
    ASSERT_TRUE(RecordFinish(r, 9000, 2, {{0, 700}, {1, 450}}));
    EXPECT_EQ(r.bestSegments, (std::vector<Split>{{0, 590}, {1, 400}, {2, 800}}));
    EXPECT_EQ(r.bestSplits, (std::vector<Split>{{0, 700}, {1, 450}}));
}

// Hundredths are cut, not rounded: the one frame over in 12:01.01 is 1.67 hundredths and shows as
// 01. A negative time reads as zero.
TEST(Records, TimeLeftReadsAsMinutesSecondsAndHundredths) {
    EXPECT_EQ(FormatTimeLeft(0), "0:00.00");
    EXPECT_EQ(FormatTimeLeft(59), "0:00.98");
    EXPECT_EQ(FormatTimeLeft(14450), "4:00.83");
    EXPECT_EQ(FormatTimeLeft(3600 * 12 + 61), "12:01.01");
    EXPECT_EQ(FormatTimeLeft(-1), "0:00.00");
}

TEST(Records, FileRoundTripsAndBadEntriesWarnOnce) {
    TempFolder tmp;
    const std::string path = RecordsPath(tmp.Path());
    // No file yet is no error: the defaults come back without a warning.
    EXPECT_EQ(LoadRecords(path).records, Records{});
    EXPECT_TRUE(LoadRecords(path).warnings.empty());
    // The splits in the third record go 0, 24, 7 and must come back in that order, which is the
    // route and not a sorted list. The last record has segments but no best run, so the one must
    // be saved without the other.
    for (const Records& r :
         {Records{}, Records{true, 8123, 17, {}, "", {}},
          Records{true, 8123, 3, {{0, 612}, {24, 0}, {7, 216000}}, kBestRunName, {}},
          Records{true, 8123, 1, {{0, 612}}, "", {{0, 590}, {3, 1200}, {24, 0}}},
          Records{false, 0, 0, {}, "", {{5, 77}}}}) {
        ASSERT_TRUE(SaveRecords(path, r, nullptr));
        const LoadedRecords loaded = LoadRecords(path);
        EXPECT_EQ(loaded.records, r);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front();
    }

    struct Case {
        const char* text;
        const char* warning;
    };
    // An entry with a bad value is reported at its own line, a missing one at the [best] line, as
    // it has none. Map counts of 0 and 26 are refused, while 25 passes without a warning of its
    // own.
    for (const Case c :
         {Case{"[best]\ntime_left_frames = -4\nmaps = 17\n", "r.toml:2: best.time_left_frames"},
          Case{"[best]\ntime_left_frames = 8123\nmaps = \"many\"\n", "r.toml:3: best.maps"},
          Case{"[best]\ntime_left_frames = 8123\nmaps = 0\n", "r.toml:3: best.maps"},
          Case{"[best]\ntime_left_frames = 8123\nmaps = 26\n", "r.toml:3: best.maps"},
          Case{"[best]\ntime_left_frames = -1\nmaps = 25\n", "r.toml:2: best.time_left_frames"},
          Case{"[best]\ntime_left_frames = 8123\n", "r.toml:1: best: needs"},
          Case{"[best]\ntime_left_frames = 8123\nmaps = 17\nlaps = 2\n",
               "r.toml:4: unknown entry best.laps"},
          Case{"[best\ntime_left_frames = 8123\nmaps = 17\n", "r.toml:1: "}}) {
        std::vector<std::string> warnings;
        const Records r = ParseRecords(c.text, "r.toml", &warnings);
        ASSERT_EQ(warnings.size(), 1u) << c.text;
        // rfind from position 0 can match only at the start, so this asks whether the warning
        // begins with the text; the wording after it is left free.
        EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
        // Only the entry with a stray name still gives a whole record.
        EXPECT_EQ(r.hasBest, std::string(c.text).find("laps") != std::string::npos) << c.text;
    }
}

// A bad split or run name costs only the splits or the run; the best time stays.
TEST(Records, BadSplitsOrRunNameLeaveTheBestTime) {
    const std::string head = "[best]\ntime_left_frames = 8123\nmaps = 2\n";
    struct Case {
        const char* text;
        const char* warning;
    };
    for (const Case c : {
             Case{"splits = 3\n", "r.toml:4: best.splits"},
             Case{"splits = [{ map = 0, frames = 10 }, { map = 0, frames = 20 }]\n",
                  "r.toml:4: best.splits"},
             Case{"splits = [{ map = 0, frames = 10 }, { map = 25, frames = 20 }]\n",
                  "r.toml:4: best.splits"},
             Case{"splits = [{ map = 0, frames = 10 }, { map = 2, frames = -1 }]\n",
                  "r.toml:4: best.splits"},
             Case{"splits = [{ map = 0, frames = 10 }, { map = 2, frames = 5, lap = 1 }]\n",
                  "r.toml:4: best.splits"},
             Case{"splits = [{ map = 0, frames = 10 }]\n", "r.toml:4: best.splits: one for each"},
             Case{"run = \"../../etc/passwd\"\n", "r.toml:4: best.run"},
             // a broken element of a list written over several lines takes the whole list
             Case{"splits = [\n  { map = 0, frames = 10 },\n  { map = 1, frames = ten },\n]\n",
                  "r.toml:6: "},
         }) {
        std::vector<std::string> warnings;
        const Records r = ParseRecords(head + c.text, "r.toml", &warnings);
        ASSERT_EQ(warnings.size(), 1u) << c.text;
        EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
        EXPECT_EQ(r, (Records{true, 8123, 2, {}, "", {}})) << c.text;
    }
}

TEST(Records, ANewBestTakesItsSplitsAndForgetsTheOldRun) {
    // 4000 frames over one map lose to 5000 over two, so the run name stays. A win replaces the
    // splits and empties the name, since the stored run made the beaten time.
    Records r{true, 5000, 2, {{0, 100}, {1, 200}}, kBestRunName, {}};
    EXPECT_FALSE(RecordFinish(r, 4000, 1, {{0, 50}}));
    EXPECT_EQ(r.bestRun, kBestRunName);
    EXPECT_TRUE(RecordFinish(r, 6000, 1, {{4, 50}}));
    EXPECT_EQ(r, (Records{true, 6000, 1, {{4, 50}}, "", {}}));
    // ASSERT, because the next line reads through the pointer. The lookup goes by map number, not
    // by place: 4 finds the only split, and 0 finds none.
    ASSERT_NE(FindSplit(r.bestSplits, 4), nullptr);
    EXPECT_EQ(FindSplit(r.bestSplits, 4)->frames, 50);
    EXPECT_EQ(FindSplit(r.bestSplits, 0), nullptr);
}

// Another route compares only the maps both went through, whatever their order.
TEST(Splits, CompareOnlyTheMapsBothRoutesShare) {
    // Rows follow the run's order and match by map number: 540 - 600 = -60 on map 0, 760 - 700 =
    // 60 on map 2. Map 3 is missing from best and has difference 0, just like the equal map 24, so
    // only the compared flag tells them apart. Map 1, which the run skipped, gets no row.
    const std::vector<Split> best{{0, 600}, {1, 500}, {2, 700}, {24, 900}};
    const std::vector<Split> run{{0, 540}, {3, 800}, {2, 760}, {24, 900}};
    EXPECT_EQ(CompareSplits(run, best), (std::vector<SplitRow>{{0, 540, true, -60, false},
                                                               {3, 800, false, 0, false},
                                                               {2, 760, true, 60, false},
                                                               {24, 900, true, 0, false}}));
    EXPECT_EQ(CompareSplits(run, {}).size(), run.size());
    EXPECT_FALSE(CompareSplits(run, {})[0].compared);
    EXPECT_TRUE(CompareSplits({}, best).empty());
    // Gold: fewer frames than the map's best segment, on whatever route; the best run need not
    // have gone there, and a map with no segment yet is none.
    const std::vector<SplitRow> rows = CompareSplits(run, best, {{0, 560}, {3, 790}, {2, 700}});
    // ASSERT, because the rows are indexed below.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[0].gold);  // 540 < 560
    EXPECT_FALSE(rows[1].gold); // 800 > 790
    EXPECT_FALSE(rows[2].gold); // 760 > 700
    EXPECT_FALSE(rows[3].gold); // no segment for map 24
    EXPECT_TRUE(CompareSplits({{3, 700}}, {}, {{3, 790}})[0].gold);
}

// A split has no negative form and shows 0.00, while a difference keeps its sign: -72 frames are
// -1.20 seconds. Zero takes no sign, and minutes appear from 3600 frames on, so -3750 reads as
// -1:02.50.
TEST(Splits, TimesAndDifferencesReadAsSecondsAndHundredths) {
    struct Case {
        int frames;
        const char* split;
        const char* delta;
    };
    for (const Case c : {Case{0, "0.00", "0.00"}, Case{1, "0.01", "+0.01"},
                         Case{-72, "0.00", "-1.20"}, Case{3599, "59.98", "+59.98"},
                         Case{3600, "1:00.00", "+1:00.00"}, Case{-3750, "0.00", "-1:02.50"}}) {
        EXPECT_EQ(FormatSplit(c.frames), c.split) << c.frames;
        EXPECT_EQ(FormatDelta(c.frames), c.delta) << c.frames;
    }
}
