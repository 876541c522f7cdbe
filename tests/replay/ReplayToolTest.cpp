// velkaronde-replay run end to end on the small data folder in fixtures/: plain maps with a
// floor, one enemy on map 0, a one-row enemy table, two short sounds and no images.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../Sanitized.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json; // keeps the keys in the order written

// The largest run file the tool reads.
constexpr std::size_t kMaxScript = std::size_t{16} << 20;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class ReplayTool : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work_ = fs::temp_directory_path() /
                ("velk-replay-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(work_);
        fs::create_directories(work_);
    }
    void TearDown() override { fs::remove_all(work_); }

    // Runs `program args` in `dir` (the fixture data by default), with `env` before it.
    RunResult Run(const std::string& args, const fs::path& dir = VELK_REPLAY_FIXTURES,
                  const std::string& program = VELK_REPLAY_EXE, const std::string& env = "") {
        const fs::path out = work_ / "stdout.txt";
        const fs::path err = work_ / "stderr.txt";
        const std::string command = "cd '" + dir.string() + "' && " + env + " '" + program + "' " +
                                    args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        RunResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
        result.out = ReadFile(out);
        result.err = ReadFile(err);
        return result;
    }

    // The trace lines of `text`, each parsed; fails the test on a line that is not JSON.
    static std::vector<Json> ParseTrace(const std::string& text) {
        std::vector<Json> frames;
        for (const std::string& line : Lines(text)) {
            Json value = Json::parse(line, nullptr, false);
            EXPECT_FALSE(value.is_discarded()) << line;
            frames.push_back(value);
        }
        return frames;
    }

    fs::path work_;
};

std::vector<long long> Ints(const Json& array) {
    return array.get<std::vector<long long>>();
}

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& member : object.items()) {
        keys.push_back(member.key());
    }
    return keys;
}

TEST_F(ReplayTool, ThreeFramesGiveThreeTraceLines) {
    const RunResult run = Run("--frames 3 --trace -");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Json> frames = ParseTrace(run.out);
    ASSERT_EQ(frames.size(), 3u) << run.out;
    const std::vector<std::string> keys = {"f",      "phase", "pf",   "time", "map", "mapw",
                                           "scroll", "keys",  "objs", "snd",  "rand"};
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const Json& frame = frames[f];
        EXPECT_EQ(Keys(frame), keys);
        EXPECT_EQ(frame.at("f").get<long long>(), static_cast<long long>(f));
        EXPECT_EQ(frame.at("phase").get<long long>(), 0);
        EXPECT_EQ(frame.at("pf").get<long long>(),
                  static_cast<long long>(f) + 1); // counted at the end
        EXPECT_EQ(frame.at("map").get<long long>(), 0);
        EXPECT_EQ(frame.at("mapw").get<long long>(), 640);
        EXPECT_EQ(Ints(frame.at("keys")), std::vector<long long>(6, 0));
        // Loading and Init happen before frame 0 and are in no line.
        EXPECT_TRUE(frame.at("snd").empty());
    }

    // Map 0 shown by Init: the player, the two blocks in file order, then the enemy.
    const Json& objs = frames[0].at("objs");
    ASSERT_EQ(objs.size(), 4u);
    const std::vector<std::string> common = {"k", "x",  "y", "vx", "vy", "l", "t",  "w",
                                             "h", "hp", "a", "d",  "fr", "c", "air"};
    const std::vector<std::vector<std::string>> extras = {
        {"shot", "stun", "inv"}, {}, {}, {"name"}};
    const long long kinds[] = {0, 2, 2, 1};
    for (std::size_t i = 0; i < objs.size(); ++i) {
        std::vector<std::string> expected = common;
        expected.insert(expected.end(), extras[i].begin(), extras[i].end());
        EXPECT_EQ(Keys(objs[i]), expected) << i;
        EXPECT_EQ(objs[i].at("k").get<long long>(), kinds[i]);
    }
    EXPECT_EQ(objs[0].at("x").dump(), "64");
    EXPECT_EQ(objs[0].at("y").dump(), "64");
    // block,0,14,20,1 and block,8,11,3,1 in tiles of 32.
    EXPECT_EQ(objs[1].at("t").dump(), "448");
    EXPECT_EQ(objs[1].at("w").dump(), "640");
    EXPECT_EQ(objs[2].at("l").dump(), "256");
    EXPECT_EQ(objs[2].at("h").dump(), "32");
    EXPECT_EQ(objs[3].at("name"), "teki1");
    EXPECT_EQ(objs[3].at("x").dump(), "480");
    EXPECT_EQ(objs[3].at("a").dump(), "1");
}

TEST_F(ReplayTool, ScriptDrivesTheKeysAndTheGame) {
    // The logo ignores keys for 120 frames; Z on frame 130 starts play on the title.
    WriteFile(work_ / "script.txt", "# wait out the logo\n"
                                    "*130\n"
                                    "z\n"
                                    "left up\n"
                                    "right pad:0x10 *2\n"
                                    "key:0xD0\n");
    const RunResult run =
        Run("--frames 140 --trace - --input '" + (work_ / "script.txt").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Json> frames = ParseTrace(run.out);
    ASSERT_EQ(frames.size(), 140u);

    const std::vector<std::vector<long long>> keys = {
        {0, 0, 0, 0, 0, 0}, // 129
        {0, 0, 0, 0, 1, 0}, // 130: z
        {1, 1, 0, 0, 0, 0}, // 131: left up
        {0, 0, 1, 0, 0, 1}, // 132: right, joypad 0x10 (X)
        {0, 0, 2, 0, 0, 2}, // 133: held
        {0, 0, 0, 1, 0, 0}, // 134: down by its scan code
        {0, 0, 0, 0, 0, 0}, // 135: the script has ended
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(Ints(frames[129 + i].at("keys")), keys[i]) << "frame " << 129 + i;
    }
    EXPECT_EQ(frames[129].at("phase").get<long long>(), 0);
    EXPECT_EQ(frames[130].at("phase").get<long long>(), 1);
    EXPECT_EQ(frames[130].at("time").get<long long>(), 14449);

    // The title music starts on frame 120; Z stops it and starts the stage music.
    const auto sounds = [&](int f) {
        std::string text;
        for (const Json& entry : frames[f].at("snd")) {
            for (const Json& part : entry) {
                text += (part.is_string() ? part.get<std::string>() : part.dump()) + " ";
            }
            text += "| ";
        }
        return text;
    };
    EXPECT_EQ(sounds(119), "");
    EXPECT_EQ(sounds(120), "start file/audio/OPENING.ogg 3 | ");
    EXPECT_EQ(sounds(121), "");
    EXPECT_NE(sounds(130).find("stop file/audio/OPENING.ogg | start file/audio/hakusin.ogg 3 | "),
              std::string::npos)
        << sounds(130);
}

TEST_F(ReplayTool, DrawsAreListedInOrder) {
    const RunResult run = Run("--frames 1 --trace - --trace-draws");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Json> frames = ParseTrace(run.out);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(Keys(frames[0]).back(), "draws");
    // The logo screen: a white page, then the logo image, which this data folder lacks.
    const Json& draws = frames[0].at("draws");
    ASSERT_EQ(draws.size(), 2u);
    ASSERT_EQ(draws[0].size(), 7u);
    EXPECT_EQ(draws[0][0], "rect");
    EXPECT_EQ(Ints(Json(std::vector<Json>(draws[0].begin() + 1, draws[0].begin() + 5))),
              (std::vector<long long>{0, 0, 640, 480}));
    EXPECT_EQ(Ints(draws[0][5]), (std::vector<long long>{255, 255, 255}));
    EXPECT_EQ(draws[0][6].dump(), "1");
    ASSERT_EQ(draws[1].size(), 5u);
    EXPECT_EQ(draws[1][0], "image");
    EXPECT_TRUE(draws[1][3].is_null());
    EXPECT_EQ(draws[1][4].dump(), "1");
}

TEST_F(ReplayTool, SameSeedSameTraceByteForByte) {
    // Into play, then walk and shoot: the player's shots draw random images.
    WriteFile(work_ / "script.txt", "*125\nz\nright x\nright\nright x\nright *10\nx\n\nx\n");
    const std::string common =
        "--frames 160 --trace-draws --input '" + (work_ / "script.txt").string() + "' --trace '";
    const auto trace = [&](const std::string& name, const std::string& seed) {
        const RunResult run = Run(common + (work_ / name).string() + "' --seed " + seed);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadFile(work_ / name);
    };
    const std::string first = trace("a.jsonl", "7");
    const std::string second = trace("b.jsonl", "7");
    EXPECT_EQ(Lines(first).size(), 160u);
    EXPECT_EQ(first, second);

    // The run did call Random, so the seed matters: another seed gives other results.
    std::size_t randomCalls = 0;
    for (const Json& frame : ParseTrace(first)) {
        randomCalls += frame.at("rand").size();
    }
    EXPECT_GE(randomCalls, 3u);
    EXPECT_NE(trace("c.jsonl", "8"), first);
}

TEST_F(ReplayTool, ScreenshotsAreTheFramesAsPresented) {
    // The logo's white page shows up to frame 119; the title (no image here: black) from 120.
    const auto shot = [&](int frame) { return (work_ / ("s" + std::to_string(frame) + ".png")); };
    const RunResult run =
        Run("--frames 121 --screenshot 118:'" + shot(118).string() + "' --screenshot 119:'" +
            shot(119).string() + "' --screenshot 120:'" + shot(120).string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (int frame : {118, 119, 120}) {
        const std::string png = ReadFile(shot(frame));
        ASSERT_GE(png.size(), 24u) << frame;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        const auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) |
                   static_cast<unsigned char>(png[at + 3]);
        };
        EXPECT_EQ(be32(16), 640u);
        EXPECT_EQ(be32(20), 480u);
    }
    // A picture taken a frame early or late would match the wrong neighbour.
    EXPECT_EQ(ReadFile(shot(118)), ReadFile(shot(119)));
    EXPECT_NE(ReadFile(shot(119)), ReadFile(shot(120)));
}

// A wrong command line exits with 64, a file that cannot be read or written with 2: a judge
// tells a bad run from a bad call.
TEST_F(ReplayTool, BadUseExitsWith64AndBadFilesWithTwoAndOneLine) {
    WriteFile(work_ / "bad.txt", "z\n# fine\nright jump\n");
    const std::string badScript = (work_ / "bad.txt").string();
    struct Case {
        std::string args;
        std::string messagePart;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"--frames x", "bad --frames \"x\"", 64},
        {"--wat", "unknown argument \"--wat\"", 64},
        {"--frames 5 --screenshot 5:x.png", "frame 5 is not run", 64},
        {"--max-frames 5", "--max-frames goes with --verify", 64},
        {"--input '" + badScript + "'", badScript + ":3: unknown word \"jump\"", 2},
        {"--input '" + (work_ / "none.txt").string() + "'", "cannot read the input script", 2},
        {"--input /dev/zero", "cannot read the input script /dev/zero: not a regular file", 2},
        {"--trace '" + (work_ / "no/such/dir/t.jsonl").string() + "'", "cannot write the trace", 2},
        {"--frames 2 --screenshot 1:'" + (work_ / "no/such/dir/s.png").string() + "'",
         "cannot write the picture", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.messagePart), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    // Before the game starts, the problem is the only line.
    EXPECT_EQ(Lines(Run("--frames x").err).size(), 1u);
}

// Run files the tool cannot take: a pipe (it once waited for a writer for ever), a file past the
// size cap, a header whose seed cannot be read (it once played with seed 1), and a picture that
// cannot be written (it was once lost without a word, exit 0).
TEST_F(ReplayTool, UnusableRunsAndPicturesAreErrorsWithTheirCause) {
    const fs::path fifo = work_ / "run.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = work_ / "big.txt";
    WriteFile(big, "");
    fs::resize_file(big, (std::uintmax_t{16} << 20) + 1);
    const fs::path badSeed = work_ / "bad-seed.txt";
    WriteFile(badSeed, "# velkaronde run: version 0.1, seed 100000000000000000000000\nz *3\n");
    struct Case {
        std::string args;
        std::string messagePart;
    };
    const std::vector<Case> cases = {
        {"--input '" + fifo.string() + "'", fifo.string() + ": not a regular file"},
        {"--input '" + work_.string() + "'", work_.string() + ": a folder"},
        {"--input '" + big.string() + "'", big.string() + ": larger than 16 MB"},
        {"--input '" + badSeed.string() + "'",
         badSeed.string() + ":1: bad seed \"100000000000000000000000\""},
        {"--frames 6 --screenshot 5:/dev/full",
         "--screenshot 5:/dev/full: cannot write the picture: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult run = Run(c.args, VELK_REPLAY_FIXTURES, VELK_REPLAY_EXE, "timeout 20");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.messagePart), std::string::npos) << run.err;
        // The fixture has no pictures: the game warns of each once it starts.
        const std::vector<std::string> lines = Lines(run.err);
        EXPECT_TRUE(lines.size() == 1u || c.args.find("--screenshot") != std::string::npos)
            << run.err;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("velkaronde-replay: ", 0), 0u) << run.err;
    }
}

// Without --frames a recorded run plays to its end, and its screenshots are taken up to there,
// not up to the 600 frames of a run without a header.
TEST_F(ReplayTool, ARunsOwnLengthHoldsForItsScreenshots) {
    const fs::path runFile = work_ / "run.txt";
    WriteFile(runFile, "# velkaronde run: version 0.1, seed 3\nz *700\n");
    const fs::path shot = work_ / "last.png";
    RunResult run =
        Run("--input '" + runFile.string() + "' --screenshot 699:'" + shot.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(shot).substr(1, 3), "PNG");
    run = Run("--input '" + runFile.string() + "' --screenshot 700:'" + shot.string() + "'");
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_NE(run.err.find("frame 700 is not run (the run is 700 frames)"), std::string::npos)
        << run.err;
}

TEST_F(ReplayTool, HelpPrintsTheOptions) {
    const RunResult run = Run("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("usage: velkaronde-replay", 0), 0u) << run.out;
    for (const char* option :
         {"--input", "--frames", "--trace", "--trace-draws", "--seed", "--screenshot"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run.err, "");
}

TEST_F(ReplayTool, BrokenMapStopsWithItsMessage) {
    const fs::path data = work_ / "data";
    fs::create_directories(data);
    fs::copy(fs::path(VELK_REPLAY_FIXTURES) / "file", data / "file", fs::copy_options::recursive);
    // The right exit (row 2) with two fields instead of four.
    WriteFile(data / "file/mapdata/map7.csv",
              "width,20\r\nleft,0,2,0\r\nright,0\r\ntop,0,2,2\r\nbottom,0,2,2\r\nobjects\r\n");
    const RunResult run = Run("--frames 3 --trace -", data);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("file/mapdata/map7.csv"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
}

// A file.dat that is all the data and cannot be opened is the player's to mend: exit 1 and one
// line naming it (it was exit 255, as for a platform that cannot start).
TEST_F(ReplayTool, ABrokenArchiveAloneIsNamedAndExitsWithOne) {
    const fs::path data = work_ / "data";
    fs::create_directories(data);
    struct Case {
        std::string bytes;
        const char* why;
    };
    for (const Case& c : {Case{"", "the file is empty"},
                          Case{"PK\x03\x04 not really", "not a zip archive, or a damaged one"}}) {
        SCOPED_TRACE(c.why);
        WriteFile(data / "file.dat", c.bytes);
        const std::string want =
            (data / "file.dat").string() + ": cannot open the game's data: " + c.why;
        RunResult run = Run("--frames 1", data);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, want + "\n");
        run = Run("--classic", data, VELK_GAME_EXE, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, want + "\n");
    }
}

TEST_F(ReplayTool, WindowGameReportsAPlatformThatCannotStart) {
    const RunResult run =
        Run("", VELK_REPLAY_FIXTURES, VELK_GAME_EXE, "SDL_VIDEODRIVER=nonexistent");
    EXPECT_EQ(run.exitCode, 255); // main's -1
}

} // namespace

// --verify on the cast's small world (tests/cast/fixtures/world): fight.txt shoots the boss down
// on map 0 with 14085 frames left (the shell's best-time test sees the same). Each run has its
// line, in the order given, and nothing else is on standard output.
namespace {

const fs::path kWorld = fs::path(VELK_SOURCE_DIR) / "tests/cast/fixtures/world";

// The verdict's keys, in the order the line holds them.
const std::vector<std::string> kVerdictKeys = {
    "run",      "version", "finished", "time_left_frames", "maps", "frames", "seed",
    "attempts", "attempt", "cut",      "max_frames"};

std::vector<Json> VerdictLines(const std::string& out) {
    std::vector<Json> lines;
    for (const std::string& line : Lines(out)) {
        lines.push_back(Json::parse(line, nullptr, false));
        EXPECT_FALSE(lines.back().is_discarded()) << line;
    }
    return lines;
}

// The Linux peak resident size of the children waited for so far, in MB.
long PeakChildMegabytes() {
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

TEST_F(ReplayTool, VerifySaysWhetherTheBossFellAndWithWhatTimeLeft) {
    const std::string fight = ReadFile(kWorld / "fight.txt");
    const std::size_t shots = fight.find("# Shoot every 8 frames.");
    ASSERT_NE(shots, std::string::npos);
    std::string slow = fight;
    const std::string walk = "# Land, then walk right towards the enemies.\n";
    ASSERT_NE(slow.find(walk), std::string::npos);
    slow.insert(slow.find(walk), "*60\n");
    std::string crOnly = fight;
    for (char& c : crOnly) {
        c = c == '\n' ? '\r' : c;
    }
    struct Case {
        std::string name;
        std::string text;
        // finished, time_left_frames, maps, frames, seed, attempts, attempt
        std::vector<long long> figures;
        std::string version;
        bool practiceNamed;
    };
    const std::vector<Case> cases = {
        {"fight.txt", fight, {1, 14085, 1, 758, 1, 1, 1}, "", false},
        // No shot: the run ends with the boss standing, after 161 frames of play (Z in frame
        // 121 to the last, 281) off the clock of 14450.
        {"walk.txt", fight.substr(0, shots), {0, 14289, 1, 282, 1, 1, 1}, "", false},
        {"practice.txt",
         "# velkaronde run: version 0.1, seed 1\n# practice\n" + fight,
         {0, 14085, 1, 758, 1, 1, 1},
         "0.1",
         true},
        // A "practice" that is not the header's own line is any comment.
        {"late.txt", fight + "# practice\n", {1, 14085, 1, 758, 1, 1, 1}, "", false},
        {"empty.txt",
         "# velkaronde run: version 0.1, seed 42\n",
         {0, 0, 0, 0, 42, 0, 0},
         "0.1",
         false},
        // Lines that end in a lone CR, as some editors save them.
        {"cr.txt", crOnly, {1, 14085, 1, 758, 1, 1, 1}, "", false},
        // An older version's run is read: the format has not changed.
        {"old.txt",
         "# velkaronde run: version 0.0.9, seed 1\n" + fight,
         {1, 14085, 1, 758, 1, 1, 1},
         "0.0.9",
         false},
        // The slow attempt, then the quick one (played from the ending it leaves 14219 frames),
        // then the slow one again: the second counts.
        {"three.txt", slow + fight + slow, {1, 14219, 1, 818 * 2 + 758, 1, 3, 2}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(work_ / c.name, c.text);
        const std::string path = (work_ / c.name).string();
        const RunResult run = Run("--verify '" + path + "'", kWorld);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::vector<Json> lines = VerdictLines(run.out);
        ASSERT_EQ(lines.size(), 1u) << run.out;
        const Json& v = lines[0];
        EXPECT_EQ(Keys(v), kVerdictKeys) << run.out;
        EXPECT_EQ(v["run"], path);
        EXPECT_EQ(v["version"], c.version);
        const std::vector<long long> figures = {v["finished"].get<bool>() ? 1 : 0,
                                                v["time_left_frames"],
                                                v["maps"],
                                                v["frames"],
                                                v["seed"],
                                                v["attempts"],
                                                v["attempt"]};
        EXPECT_EQ(figures, c.figures) << run.out;
        EXPECT_EQ(v["cut"], false);
        EXPECT_EQ(v["max_frames"], 432000);
        EXPECT_EQ(run.err.find("is a practice run") != std::string::npos, c.practiceNamed)
            << run.err;
        // The world has no pictures and no font, and the judge never looks for them.
        EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
    }
}

// A judge with limits: a few bytes asking for years of frames stop at the cap (two hours of
// frames unless --max-frames says otherwise) within seconds, cut and not finished; a finish
// before the cap still counts; millions of lines take memory by their text, not by their frames.
TEST_F(ReplayTool, VerifyStopsAtItsCapAndKeepsToItsMemory) {
    const std::string fight = ReadFile(kWorld / "fight.txt");
    WriteFile(work_ / "forever.txt", "# velkaronde run: version 0.1, seed 1\n*2147483647\n");
    WriteFile(work_ / "then-forever.txt", fight + "*2147483647\n");
    struct Case {
        std::string file;
        std::string more;
        bool finished;
        long long frames;
        long long cap;
    };
    const std::vector<Case> cases = {
        {"forever.txt", "", false, 432000, 432000},
        {"forever.txt", "--max-frames 1000", false, 1000, 1000},
        {"then-forever.txt", "", true, 432000, 432000},
        // A cap inside the fight: the boss is still standing.
        {"then-forever.txt", "--max-frames 400", false, 400, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.more);
        if (kSanitized && c.more.empty()) {
            continue; // two hours of frames take minutes under the sanitizers: the cap's time
                      // is the plain build's to show
        }
        const auto start = std::chrono::steady_clock::now();
        const RunResult run = Run("--verify '" + (work_ / c.file).string() + "' " + c.more, kWorld,
                                  VELK_REPLAY_EXE, "timeout 60");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Under 5 s on a loaded machine; the sanitizers' build is slower.
        EXPECT_LT(seconds, kSanitized ? 60.0 : 5.0);
        const std::vector<Json> lines = VerdictLines(run.out);
        ASSERT_EQ(lines.size(), 1u) << run.out;
        EXPECT_EQ(lines[0]["finished"], c.finished) << run.out;
        EXPECT_EQ(lines[0]["frames"], c.frames) << run.out;
        EXPECT_EQ(lines[0]["cut"], true) << run.out;
        EXPECT_EQ(lines[0]["max_frames"], c.cap) << run.out;
        EXPECT_NE(run.err.find("cut at " + std::to_string(c.cap) + " frames"), std::string::npos)
            << run.err;
    }

    // 16 MB of blank lines, just under the size cap: 16 million frames in a line's memory. (The
    // sanitizers' memory and time say nothing of the plain build's.)
    if (kSanitized) {
        return;
    }
    std::string blank(kMaxScript - 64, '\n');
    WriteFile(work_ / "blank.txt", "# velkaronde run: version 0.1, seed 1\n" + blank);
    blank = std::string();
    const RunResult run = Run("--verify '" + (work_ / "blank.txt").string() + "' --max-frames 10",
                              kWorld, VELK_REPLAY_EXE, "timeout 60");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_LT(PeakChildMegabytes(), 100);
}

TEST_F(ReplayTool, VerifyRefusesFilesItCannotPlayWithTwoAndBadCallsWith64) {
    WriteFile(work_ / "bad-seed.txt", "# velkaronde run: version 0.1, seed eleven\nz\n");
    WriteFile(work_ / "bad-word.txt", "# velkaronde run: version 0.1, seed 1\nz jump\n");
    WriteFile(work_ / "no-seed.txt", "# velkaronde run: version 0.1\nz\n");
    WriteFile(work_ / "newer.txt", "# velkaronde run: version 9.9, seed 1\nz\n");
    WriteFile(work_ / "odd-version.txt", "# velkaronde run: version 0.1beta, seed 1\nz\n");
    const std::string run = (work_ / "bad-word.txt").string();
    struct Case {
        std::string args;
        std::string messagePart;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"--verify '" + (work_ / "bad-seed.txt").string() + "'", ":1: bad seed \"eleven\"", 2},
        {"--verify '" + run + "'", ":2: unknown word \"jump\"", 2},
        {"--verify '" + (work_ / "no-seed.txt").string() + "'", ":1: the run header names no seed",
         2},
        {"--verify '" + (work_ / "newer.txt").string() + "'",
         "recorded by version 9.9, newer than this one", 2},
        {"--verify '" + (work_ / "odd-version.txt").string() + "'",
         "version \"0.1beta\" cannot be read", 2},
        {"--verify '" + (work_ / "none.txt").string() + "'", "cannot read the run", 2},
        {"--verify '" + work_.string() + "'", "a folder", 2},
        {"--verify /dev/zero", "not a regular file", 2},
        {"--verify", "--verify needs a value", 64},
        {"--verify '" + run + "' --trace -", "no --trace", 64},
        {"--verify '" + run + "' --seed 3", "no --seed", 64},
        {"--verify '" + run + "' --twin '" + run + "'", "no --twin", 64},
        {"--verify '" + run + "' --rewind-check 10", "no --rewind-check", 64},
        {"--verify '" + run + "' --max-frames 0", "bad --max-frames \"0\"", 64},
        {"--verify '" + run + "' --max-frames lots", "bad --max-frames \"lots\"", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult result = Run(c.args, kWorld);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.messagePart), std::string::npos) << result.err;
        if (c.exitCode == 64) {
            EXPECT_TRUE(result.out.empty()) << result.out;
        } else {
            // The run has its line, saying what is wrong with it.
            const std::vector<Json> lines = VerdictLines(result.out);
            ASSERT_EQ(lines.size(), 1u) << result.out;
            EXPECT_NE(lines[0]["error"].get<std::string>().find(c.messagePart), std::string::npos)
                << result.out;
        }
    }
}

// The README's advice to a leaderboard, as written there: limits of its own around the judge.
TEST_F(ReplayTool, TheJudgeRunsWithinALeaderboardsOwnLimits) {
    if (kSanitized) {
        GTEST_SKIP() << "the sanitizers reserve more address space than any such limit";
    }
    WriteFile(work_ / "run.txt", "# velkaronde run: version 0.1, seed 1\n*2147483647\n");
    const std::string readme = ReadFile(fs::path(VELK_SOURCE_DIR) / "README.md");
    const std::string advice =
        "(ulimit -v 1000000 && timeout 60 velkaronde-replay --verify run.txt)";
    ASSERT_NE(readme.find(advice), std::string::npos);
    // The run beside a copy of the data, where the judge is started.
    fs::copy(kWorld / "file", work_ / "file", fs::copy_options::recursive);
    const std::string bin = fs::path(VELK_REPLAY_EXE).parent_path().string();
    const RunResult run = Run("-c '" + advice + "'", work_, "sh", "PATH='" + bin + "':\"$PATH\"");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"cut\":true"), std::string::npos) << run.out;
}

// Several runs in one call: a line each, in order, and the exit code the worst of theirs.
TEST_F(ReplayTool, VerifyTakesSeveralRunsALineEach) {
    const std::string fight = ReadFile(kWorld / "fight.txt");
    WriteFile(work_ / "a.txt", fight);
    WriteFile(work_ / "b.txt", "z jump\n");
    WriteFile(work_ / "c.txt", "# velkaronde run: version 0.1, seed 5\n*10\n");
    const RunResult run =
        Run("--verify '" + (work_ / "a.txt").string() + "' '" + (work_ / "b.txt").string() + "' '" +
                (work_ / "c.txt").string() + "'",
            kWorld);
    EXPECT_EQ(run.exitCode, 2);
    const std::vector<Json> lines = VerdictLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0]["run"], (work_ / "a.txt").string());
    EXPECT_EQ(lines[0]["finished"], true);
    EXPECT_TRUE(lines[1].contains("error")) << run.out;
    EXPECT_EQ(lines[2]["seed"], 5);
    EXPECT_EQ(lines[2]["frames"], 10);
}
