#include "shell/Records.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

using namespace shell;

TEST(Records, KeepTheRunWithTheMostTimeLeft) {
    struct Step {
        int timeLeft, maps;
        bool better;
        Records after;
    };
    Records r;
    for (const Step& s :
         {Step{5000, 17, true, {true, 5000, 17}}, Step{4999, 15, false, {true, 5000, 17}},
          Step{5000, 18, false, {true, 5000, 17}}, Step{5000, 16, true, {true, 5000, 16}},
          Step{9000, 25, true, {true, 9000, 25}}}) {
        EXPECT_EQ(RecordFinish(r, s.timeLeft, s.maps), s.better) << s.timeLeft;
        EXPECT_EQ(r, s.after) << s.timeLeft;
    }
    // The first finished run is a record even with no time to spare.
    Records first;
    EXPECT_TRUE(RecordFinish(first, 0, 15));
}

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
    EXPECT_EQ(LoadRecords(path).records, Records{});
    EXPECT_TRUE(LoadRecords(path).warnings.empty());
    for (const Records& r : {Records{}, Records{true, 8123, 17}}) {
        ASSERT_TRUE(SaveRecords(path, r, nullptr));
        const LoadedRecords loaded = LoadRecords(path);
        EXPECT_EQ(loaded.records, r);
        EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front();
    }

    struct Case {
        const char* text;
        const char* warning;
    };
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
        EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
        // Only the entry with a stray name still gives a whole record.
        EXPECT_EQ(r.hasBest, std::string(c.text).find("laps") != std::string::npos) << c.text;
    }
}
