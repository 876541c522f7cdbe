// velkaronde-check run end to end: on the shipped data it finds nothing; on a copy broken in one
// place it fails with exactly the line that names that place.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SRun {
    int exitCode = -1;
    std::vector<std::string> problems; // stdout lines that are not notes
};

SRun RunCheck(const fs::path& dataDir, const std::string& options = "") {
    const std::string command = std::string("'") + VELK_CHECK_EXE + "' " + options + " '" +
                                dataDir.string() + "' 2>/dev/null";
    SRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::string out;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, got);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("note: ", 0) != 0) {
            run.problems.push_back(line);
        }
    }
    return run;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Replaces line `row` (0-based, CR LF line ends, the data files have no empty lines) of a file.
void ReplaceLine(const fs::path& path, int row, const std::string& line) {
    std::string text = ReadAll(path);
    std::size_t start = 0;
    for (int i = 0; i < row; ++i) {
        start = text.find("\r\n", start);
        ASSERT_NE(start, std::string::npos) << path << " has no line " << row;
        start += 2;
    }
    const std::size_t end = text.find("\r\n", start);
    text.replace(start, end - start, line);
    WriteAll(path, text);
}

class DataCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("velk-data-check-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        copy_ = root_ / "file";
        fs::copy(VELK_SHIPPED_DATA, copy_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Map(int n) const { return copy_ / "mapdata" / ("map" + std::to_string(n) + ".csv"); }

    fs::path root_;
    fs::path copy_;
};

TEST(DataCheckShipped, TheShippedDataHasNoProblem) {
    const SRun run = RunCheck(VELK_SHIPPED_DATA);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.problems.empty()) << run.problems.front();
}

TEST(DataCheckShipped, AMissingFolderOrABadOptionCannotBeChecked) {
    EXPECT_EQ(RunCheck("/nonexistent/velkaronde/file").exitCode, 2);
    for (const char* options : {"--enemy-frames", "--enemy-frames -5", "--enemy-frames 9x",
                                "--enemy-frames 36001", "--frames 10"}) {
        SCOPED_TRACE(options);
        EXPECT_EQ(RunCheck(VELK_SHIPPED_DATA, options).exitCode, 2);
    }
}

struct SBreak {
    const char* what;
    std::function<void(const fs::path& data)> apply;
    const char* expected;
};

TEST_F(DataCheck, EachBreakIsReportedOnItsOwnLine) {
    auto map = [](const fs::path& data, int n) {
        return data / "mapdata" / ("map" + std::to_string(n) + ".csv");
    };
    const std::vector<SBreak> breaks = {
        {"an exit row with two fields",
         [&](const fs::path& d) { ReplaceLine(map(d, 7), 3, "top,7"); },
         "file/mapdata/map7.csv: row 3: the exit needs 4 fields, found 2"},
        {"an exit to a map that does not exist",
         [&](const fs::path& d) { ReplaceLine(map(d, 3), 2, "right,30,1,12"); },
         "file/mapdata/map3.csv: row 2: the right exit leads to map 30; the maps are 0 to 24"},
        {"an arrival off the target map",
         [&](const fs::path& d) { ReplaceLine(map(d, 5), 4, "bottom,5,90,10"); },
         "file/mapdata/map5.csv: row 4: the bottom exit arrives at x 90, outside map 5 (0 to 50 "
         "tiles)"},
        {"an arrival inside the ground",
         [&](const fs::path& d) { ReplaceLine(map(d, 2), 4, "bottom,14,3,13"); },
         "file/mapdata/map2.csv: row 4: the bottom exit arrives inside a block of map 14 at (3, "
         "13)"},
        {"a side exit onto higher ground",
         [&](const fs::path& d) { ReplaceLine(map(d, 4), 6, "block,0,13,6,2\r\nblock,0,11,3,2"); },
         "file/mapdata/map3.csv: row 2: the right exit puts a player who leaves standing at y 392 "
         "inside a block of map 4 at x 1"},
        {"an enemy with no kind in the table",
         [&](const fs::path& d) { ReplaceLine(map(d, 0), 12, "enemy,10,13,teki9"); },
         "file/mapdata/map0.csv: row 12: no enemy kind named \"teki9\" in file/enemyData.csv"},
        {"a walker placed where it walks into a pit",
         [&](const fs::path& d) { ReplaceLine(map(d, 0), 14, "enemy,29,13,test"); },
         "file/mapdata/map0.csv: row 14: \"test\" leaves the map after 80 frames with nobody "
         "near"},
        {"a map nothing leads to",
         [&](const fs::path& d) { ReplaceLine(map(d, 1), 3, "top,1,2,10"); },
         "file/mapdata/map23.csv: no way leads here from map 0"},
        {"an enemy kind with four fields",
         [&](const fs::path& d) { ReplaceLine(d / "enemyData.csv", 3, "teki1-2,32,32,2"); },
         "file/enemyData.csv: row 3: an enemy kind needs 5 fields, found 4"},
        {"a picture at the wrong size",
         [&](const fs::path& d) {
             fs::copy_file(d / "graph/player.png", d / "graph/block.png",
                           fs::copy_options::overwrite_existing);
         },
         "file/graph/block.png: 432 x 288 pixels, must be 32 x 32"},
        {"an enemy sheet at the wrong size",
         [&](const fs::path& d) {
             fs::copy_file(d / "graph/block.png", d / "graph/teki4.png",
                           fs::copy_options::overwrite_existing);
         },
         "file/enemyData.csv: row 10: file/graph/teki4.png: 32 x 32 pixels, must be 192 x 48"},
        {"a missing picture", [&](const fs::path& d) { fs::remove(d / "graph/title.png"); },
         "file/graph/title.png: missing"},
        {"a sound that is not Ogg",
         [&](const fs::path& d) { WriteAll(d / "audio/gameover.ogg", "RIFF and nothing else"); },
         "file/audio/gameover.ogg: cannot be decoded: not an Ogg file"},
        {"a font with another family",
         [&](const fs::path& d) {
             fs::copy_file(VELK_OTHER_FONT, d / "font1.otf", fs::copy_options::overwrite_existing);
         },
         "file/font1.otf: no font family named \"クイズフォント「QUIZ SHOW」\" (it has \"DejaVu "
         "Sans Mono\")"},
    };
    for (const SBreak& b : breaks) {
        SCOPED_TRACE(b.what);
        fs::remove_all(copy_);
        fs::copy(VELK_SHIPPED_DATA, copy_, fs::copy_options::recursive);
        b.apply(copy_);
        const SRun run = RunCheck(copy_);
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_EQ(run.problems.size(), 1u) << (run.problems.empty() ? "" : run.problems.front());
        EXPECT_EQ(run.problems.front(), b.expected);
    }
}

TEST_F(DataCheck, ABrokenOggBodyIsCaughtByDecoding) {
    // A real Ogg header with the rest of the file cut away: the length can still be read from the
    // header, but the sound cannot be decoded.
    const std::string whole = ReadAll(copy_ / "audio/ending.ogg");
    WriteAll(copy_ / "audio/ending.ogg", whole.substr(0, 200));
    const SRun run = RunCheck(copy_);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.problems.size(), 1u);
    EXPECT_EQ(run.problems.front().rfind("file/audio/ending.ogg: cannot be decoded", 0), 0u)
        << run.problems.front();
}

TEST_F(DataCheck, EnemiesAreWatchedForAsManyFramesAsAsked) {
    // The walker drops below the map in its 81st frame.
    ReplaceLine(Map(0), 14, "enemy,29,13,test");
    EXPECT_EQ(RunCheck(copy_, "--enemy-frames 80").exitCode, 0);
    EXPECT_EQ(RunCheck(copy_, "--enemy-frames 0").exitCode, 0);
    const SRun run = RunCheck(copy_, "--enemy-frames 81");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.problems.size(), 1u);
    EXPECT_NE(run.problems.front().find("leaves the map after 80 frames"), std::string::npos);
}

TEST_F(DataCheck, SeveralProblemsGiveOneLineEach) {
    ReplaceLine(Map(0), 12, "enemy,10,13,teki9");
    fs::remove(copy_ / "graph/logo.png");
    const SRun run = RunCheck(copy_);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.problems.size(), 2u);
}

} // namespace
