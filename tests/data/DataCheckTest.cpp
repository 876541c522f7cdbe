// velkaronde-check run end to end: on the shipped data it finds nothing; on a small world of its
// own (below), whole as it is it finds nothing either, and broken in one place it fails with
// exactly the line that names that place.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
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

// The test world: 25 maps of 20 x 15 tiles, each with a floor along its bottom row. Map n's left
// and right exits lead to its neighbours (the end maps to themselves), its top exit also leads on
// to map n + 1, and its bottom exit back onto itself; map 0 has one walker of kind "teki1". The
// pictures and sounds are the scene tests' plain ones, the font is the shipped one.
constexpr int kMaps = 25;

std::vector<std::string> MapRows(int n) {
    const int left = n > 0 ? n - 1 : 0;
    const int right = n + 1 < kMaps ? n + 1 : n;
    std::vector<std::string> rows = {
        "width,20",                                        // row 0
        "left," + std::to_string(left) + ",19,13",         // row 1
        "right," + std::to_string(right) + ",1,13",        // row 2
        "top," + std::to_string((n + 1) % kMaps) + ",5,5", // row 3
        "bottom," + std::to_string(n) + ",5,5",            // row 4
        "objects",                                         // row 5
        "block,0,14,20,1",                                 // row 6: the floor
    };
    if (n == 0) {
        rows.push_back("enemy,10,13,teki1"); // row 7
    }
    return rows;
}

const std::vector<std::string> kEnemyRows = {"name,width,height,hp,image", // row 0
                                             "teki1,32,32,3,enemy.png"};   // row 1

void WriteRows(const fs::path& path, const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\r\n";
    }
    WriteAll(path, text);
}

// Writes the test world into `data` (a folder laid out like the game's `file`).
void MakeWorld(const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data / "mapdata");
    fs::copy(VELK_PLAIN_MEDIA "/graph", data / "graph", fs::copy_options::recursive);
    fs::copy(VELK_PLAIN_MEDIA "/audio", data / "audio", fs::copy_options::recursive);
    fs::copy_file(VELK_SHIPPED_DATA "/font1.otf", data / "font1.otf");
    for (int n = 0; n < kMaps; ++n) {
        WriteRows(data / "mapdata" / ("map" + std::to_string(n) + ".csv"), MapRows(n));
    }
    WriteRows(data / "enemyData.csv", kEnemyRows);
}

class DataCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("velk-data-check-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        world_ = root_ / "file";
        MakeWorld(world_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Map n of the test world with row `row` replaced by `text` (which may hold several rows).
    void SetMapRow(int n, std::size_t row, const std::string& text) const {
        std::vector<std::string> rows = MapRows(n);
        rows.at(row) = text;
        WriteRows(world_ / "mapdata" / ("map" + std::to_string(n) + ".csv"), rows);
    }

    fs::path root_;
    fs::path world_;
};

TEST(DataCheckShipped, TheShippedDataHasNoProblem) {
    const SRun run = RunCheck(VELK_SHIPPED_DATA);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.problems.empty()) << run.problems.front();
}

// The checker's archive mode: it links the archive into a working folder as file.dat, which was
// never mounted, so every file was missing.
TEST(DataCheckShipped, TheShippedDataPackedIntoAnArchiveHasNoProblem) {
    const fs::path archive =
        fs::temp_directory_path() / ("velk-data-check-" + std::to_string(::getpid()) + ".dat");
    const std::string pack = std::string(VELK_PACK_DATA) + " '" + VELK_SHIPPED_DATA + "' '" +
                             archive.string() + "' >/dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    const SRun run = RunCheck(archive);
    fs::remove(archive);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.problems.empty()) << run.problems.front();
}

// An archive that cannot be opened is one problem naming the archive as it was given (it was
// "the platform cannot start", after a warning naming the checker's own link to it in /tmp).
TEST(DataCheckShipped, ABrokenArchiveIsNamedAsGiven) {
    const fs::path archive =
        fs::temp_directory_path() / ("velk-data-check-" + std::to_string(::getpid()) + "-bad.dat");
    WriteAll(archive, "not a zip");
    const SRun run = RunCheck(archive);
    fs::remove(archive);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.problems.size(), 1u);
    EXPECT_EQ(run.problems[0],
              archive.string() +
                  ": cannot open the game's data: not a zip archive, or a damaged one");
}

TEST(DataCheckShipped, AMissingFolderOrABadOptionCannotBeChecked) {
    EXPECT_EQ(RunCheck("/nonexistent/velkaronde/file").exitCode, 2);
    EXPECT_EQ(RunCheck("/dev/null").exitCode, 2); // neither a folder nor an archive
    for (const char* options : {"--enemy-frames", "--enemy-frames -5", "--enemy-frames 9x",
                                "--enemy-frames 36001", "--frames 10", "--enemy-frames 5 a"}) {
        SCOPED_TRACE(options);
        EXPECT_EQ(RunCheck(VELK_SHIPPED_DATA, options).exitCode, 2);
    }
    // --help lists the options and checks nothing.
    const SRun help = RunCheck(VELK_SHIPPED_DATA, "--help");
    EXPECT_EQ(help.exitCode, 0);
    ASSERT_FALSE(help.problems.empty());
    bool listed = false;
    for (const std::string& line : help.problems) {
        listed = listed || line.find("--enemy-frames N") != std::string::npos;
    }
    EXPECT_TRUE(listed);
}

TEST_F(DataCheck, TheTestWorldHasNoProblem) {
    const SRun run = RunCheck(world_);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.problems.empty()) << run.problems.front();
}

struct SBreak {
    const char* what;
    std::function<void(const fs::path& data)> apply;
    const char* expected;
    // Only a break about where enemies go needs them watched (90 seconds of every map's enemies,
    // most of the check's time); the others are checked without.
    bool watchEnemies = false;
};

TEST_F(DataCheck, EachBreakIsReportedOnItsOwnLine) {
    auto setRow = [this](int n, std::size_t row, const std::string& text) {
        return [this, n, row, text](const fs::path&) { SetMapRow(n, row, text); };
    };
    const std::vector<SBreak> breaks = {
        {"an exit row with two fields", setRow(7, 3, "top,7"),
         "file/mapdata/map7.csv: row 3: the exit needs 4 fields, found 2"},
        {"an exit to a map that does not exist", setRow(3, 2, "right,30,1,13"),
         "file/mapdata/map3.csv: row 2: the right exit leads to map 30; the maps are 0 to 24"},
        {"an arrival off the target map", setRow(5, 4, "bottom,5,90,10"),
         "file/mapdata/map5.csv: row 4: the bottom exit arrives at x 90, outside map 5 (0 to 20 "
         "tiles)"},
        {"an arrival inside the ground", setRow(2, 4, "bottom,2,3,14"),
         "file/mapdata/map2.csv: row 4: the bottom exit arrives inside a block of map 2 at (3, "
         "14)"},
        {"a side exit onto higher ground", setRow(4, 6, "block,0,14,20,1\r\nblock,0,12,2,2"),
         "file/mapdata/map3.csv: row 2: the right exit puts a player who leaves standing at y 424 "
         "inside a block of map 4 at x 1"},
        {"an enemy with no kind in the table", setRow(0, 7, "enemy,10,13,teki9"),
         "file/mapdata/map0.csv: row 7: no enemy kind named \"teki9\" in file/enemyData.csv"},
        {"a walker placed where it walks off the map", setRow(0, 7, "enemy,1,13,teki1"),
         "file/mapdata/map0.csv: row 7: \"teki1\" leaves the map after 72 frames with nobody "
         "near",
         true},
        {"a map nothing leads to",
         [this](const fs::path&) {
             // Map 22 leads past map 23 to map 24, whose left exit no longer leads back.
             std::vector<std::string> rows = MapRows(22);
             rows[2] = "right,24,1,13";
             rows[3] = "top,24,5,5";
             WriteRows(world_ / "mapdata/map22.csv", rows);
             SetMapRow(24, 1, "left,24,19,13");
         },
         "file/mapdata/map23.csv: no way leads here from map 0"},
        {"an arrival far beyond any map (once an overflow in the checker)",
         setRow(3, 2, "right,1,99999999,12"),
         "file/mapdata/map3.csv: row 2: the right exit's x is 99999999 tiles, must be -4096 to "
         "4096"},
        {"a map too wide", setRow(6, 0, "width,4097"),
         "file/mapdata/map6.csv: row 0: the map is 4097 tiles wide, must be 1 to 4096"},
        {"an enemy kind whose box is not a number",
         [](const fs::path& d) {
             WriteRows(d / "enemyData.csv", {kEnemyRows[0], "teki1,nan,32,3,enemy.png"});
         },
         "file/enemyData.csv: row 1: the box width is nan pixels, must be -131072 to 131072"},
        {"an enemy kind with more hit points than the game can count",
         [](const fs::path& d) {
             WriteRows(d / "enemyData.csv", {kEnemyRows[0], "teki1,32,32,2147483648,enemy.png"});
         },
         "file/enemyData.csv: row 1: the hit points are 2147483648, must be -1000000000 to "
         "1000000000"},
        // The game reads a number up to its first other character; the checker says so.
        {"a block's y with trailing text", setRow(9, 6, "block,0,14abc,20,1"),
         "file/mapdata/map9.csv: row 6: the block's y \"14abc\" is read as 14 (want a whole "
         "number)"},
        {"an exit's y written with an exponent", setRow(8, 3, "top,9,5,5e1"),
         "file/mapdata/map8.csv: row 3: the top exit's y \"5e1\" is read as 5 (want a whole "
         "number)"},
        {"a whole number with a decimal part", setRow(0, 7, "enemy,10.5,13,teki1"),
         "file/mapdata/map0.csv: row 7: the enemy's x \"10.5\" is read as 10 (want a whole "
         "number)"},
        {"a box size with trailing text",
         [](const fs::path& d) {
             WriteRows(d / "enemyData.csv", {kEnemyRows[0], "teki1,32px,32,3,enemy.png"});
         },
         "file/enemyData.csv: row 1: the box width \"32px\" is read as 32 (want a number)"},
        {"an enemy kind with four fields",
         [](const fs::path& d) {
             WriteRows(d / "enemyData.csv", {kEnemyRows[0], "teki1,32,32,3"});
         },
         "file/enemyData.csv: row 1: an enemy kind needs 5 fields, found 4"},
        {"a picture at the wrong size",
         [&](const fs::path& d) {
             fs::copy_file(d / "graph/player.png", d / "graph/block.png",
                           fs::copy_options::overwrite_existing);
         },
         "file/graph/block.png: 432 x 288 pixels, must be 32 x 32"},
        {"an enemy sheet at the wrong size",
         [&](const fs::path& d) {
             fs::copy_file(d / "graph/block.png", d / "graph/enemy.png",
                           fs::copy_options::overwrite_existing);
         },
         "file/enemyData.csv: row 1: file/graph/enemy.png: 32 x 32 pixels, must be 192 x 48"},
        {"a missing picture", [&](const fs::path& d) { fs::remove(d / "graph/title.png"); },
         "file/graph/title.png: missing"},
        {"a sound that is not Ogg",
         [&](const fs::path& d) { WriteAll(d / "audio/gameover.ogg", "RIFF and nothing else"); },
         "file/audio/gameover.ogg: cannot be decoded: not an Ogg Vorbis file"},
        {"a sound cut short between two pages",
         [&](const fs::path& d) {
             const std::string whole = ReadAll(d / "audio/gameover.ogg");
             WriteAll(d / "audio/gameover.ogg", whole.substr(0, whole.rfind("OggS")));
         },
         "file/audio/gameover.ogg: the file is cut short (the sound's last Ogg page is missing)"},
        {"a font with another family",
         [&](const fs::path& d) {
             fs::copy_file(VELK_OTHER_FONT, d / "font1.otf", fs::copy_options::overwrite_existing);
         },
         "file/font1.otf: no font family named \"クイズフォント「QUIZ SHOW」\" (it has \"DejaVu "
         "Sans Mono\")"},
    };
    for (const SBreak& b : breaks) {
        SCOPED_TRACE(b.what);
        MakeWorld(world_);
        b.apply(world_);
        const SRun run = RunCheck(world_, b.watchEnemies ? "" : "--enemy-frames 0");
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_EQ(run.problems.size(), 1u) << (run.problems.empty() ? "" : run.problems.front());
        EXPECT_EQ(run.problems.front(), b.expected);
    }
}

TEST_F(DataCheck, ABrokenOggBodyIsCaughtByDecoding) {
    // A real Ogg header with the rest of the file overwritten: the length can still be read from
    // the header, but the sound cannot be decoded. (Cut away instead, the file is reported as cut
    // short.)
    const std::string whole = ReadAll(world_ / "audio/ending.ogg");
    WriteAll(world_ / "audio/ending.ogg",
             whole.substr(0, 200) + std::string(whole.size() - 200, 'x'));
    const SRun run = RunCheck(world_);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.problems.size(), 1u);
    EXPECT_EQ(run.problems.front().rfind("file/audio/ending.ogg: cannot be decoded", 0), 0u)
        << run.problems.front();
}

TEST_F(DataCheck, EnemiesAreWatchedForAsManyFramesAsAsked) {
    // The walker, placed 32 px from the left edge, walks left 1 px a frame: past x -40 in its
    // 73rd frame.
    SetMapRow(0, 7, "enemy,1,13,teki1");
    EXPECT_EQ(RunCheck(world_, "--enemy-frames 72").exitCode, 0);
    EXPECT_EQ(RunCheck(world_, "--enemy-frames 0").exitCode, 0);
    const SRun run = RunCheck(world_, "--enemy-frames 73");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.problems.size(), 1u);
    EXPECT_NE(run.problems.front().find("leaves the map after 72 frames"), std::string::npos);
}

// Maps the game would warn about as too slow to draw: the checker reports the game's line.
TEST_F(DataCheck, MapsTooCostlyForAFrameAreReported) {
    // After the floor, a block 4096 tiles wide and 100 high far below the screen (409600 tiles
    // drawn every frame), or 5000 enemies.
    std::string enemies;
    for (int e = 0; e < 5000; ++e) {
        enemies += "\r\nenemy,10,5,teki1";
    }
    const std::string extra[] = {"\r\nblock,0,200,4096,100", enemies};
    for (const std::string& rows : extra) {
        SCOPED_TRACE(rows.substr(0, 30));
        MakeWorld(world_);
        SetMapRow(6, 6, "block,0,14,20,1" + rows);
        const SRun run = RunCheck(world_);
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_EQ(run.problems.size(), 1u);
        EXPECT_EQ(
            run.problems.front().rfind("file/mapdata/map6.csv: a frame on this map draws ", 0), 0u)
            << run.problems.front();
    }
}

TEST_F(DataCheck, SeveralProblemsGiveOneLineEach) {
    SetMapRow(0, 7, "enemy,10,13,teki9");
    fs::remove(world_ / "graph/logo.png");
    const SRun run = RunCheck(world_);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.problems.size(), 2u);
}

} // namespace
