/*
 * Runs argument lists through ParseGameCommandLine and checks the exit code, the filled-in
 * GameCommandLine and the two text streams together. Parse puts the program name in front, marks
 * the data folder beforehand and gathers the results into a Parsed. The tests tell three outcomes
 * apart: 0 for an option that prints and ends, kRunGame for a line to play with, and 2 for bad
 * use, which must leave the caller's line alone.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Version.h"

namespace {

struct Parsed {
    int code = 0;
    GameCommandLine line;
    std::string text;
    std::string problems;
};

// Takes the arguments by value, so putting the program name at index 0 leaves the caller's list as
// it was.
Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "velkaronde");
    Parsed parsed;
    // A marker no test passes as an argument: still there after a refusal, it shows the folder
    // wasn't written; after a good parse it must be gone, even when no --data was given.
    parsed.line.dataDir = "untouched";
    std::ostringstream text;
    std::ostringstream problems;
    parsed.code = ParseGameCommandLine(static_cast<int>(args.size()), args.data(), parsed.line,
                                       text, problems);
    parsed.text = text.str();
    parsed.problems = problems.str();
    return parsed;
}

TEST(CommandLine, VersionAndHelpPrintAndEnd) {
    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.code, 0);
    // The literals are joined at compile time, so VELK_VERSION has to be a string literal.
    EXPECT_EQ(version.text, "velkaronde " VELK_VERSION "\n");
    EXPECT_EQ(version.problems, "");

    for (const char* flag : {"--help", "-h"}) {
        const Parsed help = Parse({flag});
        EXPECT_EQ(help.code, 0) << flag;
        EXPECT_NE(help.text.find("--data DIR"), std::string::npos) << help.text;
        EXPECT_NE(help.text.find("--version"), std::string::npos) << help.text;
        EXPECT_EQ(help.problems, "");
    }
    // Help wins over anything after it, even a mistake.
    EXPECT_EQ(Parse({"--help", "--frobnicate"}).code, 0);
}

TEST(CommandLine, DataFolderIsTaken) {
    const std::vector<std::vector<const char*>> forms = {{"--data", "/opt/velk data"},
                                                         {"--data=/opt/velk data"}};
    for (const auto& form : forms) {
        const Parsed parsed = Parse(form);
        EXPECT_EQ(parsed.code, kRunGame) << parsed.problems;
        EXPECT_EQ(parsed.line.dataDir, "/opt/velk data");
    }
    // With no arguments the folder becomes empty instead of keeping the marker, so a successful
    // parse overwrites what the line held before.
    const Parsed none = Parse({});
    EXPECT_EQ(none.code, kRunGame);
    EXPECT_EQ(none.line.dataDir, "");
    EXPECT_EQ(none.text + none.problems, "");
}

TEST(CommandLine, BadUseGivesTheUsageLineAndTwo) {
    // Some cases start well and fail later: in "--data a --data b" the first folder is valid, yet
    // the marker must survive, so nothing may reach the caller's line before the whole command
    // line is accepted.
    const std::vector<std::vector<const char*>> cases = {
        {"--frobnicate"},
        {"--data"},
        {"--data", ""},
        {"stray"},
        {"--data", "a", "--data", "b"},
        {"-x"},
        {"--scale", "5"},
        {"--scale", "0"},
        {"--seed", "-1"},
        {"--seed", "many"},
        {"--fullscreen", "--windowed"},
        {"--record", "a", "--play", "b"},
        {"--record", ""},
        {"--classic", "--record", "a"},
    };
    for (const auto& args : cases) {
        const Parsed parsed = Parse(args);
        SCOPED_TRACE(args.empty() ? "" : args[0]);
        EXPECT_EQ(parsed.code, 2);
        EXPECT_EQ(parsed.text, "");
        EXPECT_EQ(parsed.line.dataDir, "untouched");
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(parsed.problems.rfind("velkaronde: ", 0), 0u) << parsed.problems;
        EXPECT_NE(parsed.problems.find("\n" + std::string(kGameUsage) + "\n"), std::string::npos)
            << parsed.problems;
    }
}

// A seed is what a run's header can hold, 0 to 2^64 - 1: anything else is refused in one short
// line (it was once a range of 300 digits, or a large number saturated and recorded as 2^64 - 1).
TEST(CommandLine, OutOfRangeSeedsAreRefusedInOneShortLine) {
    // 18446744073709551616 is 2^64, one past the largest seed; signs, a leading space, hex and
    // exponent forms are refused too.
    for (const char* seed : {"abc", "99999999999999999999999", "18446744073709551616", "-5", "+5",
                             "0x10", "1e3", "", " 7"}) {
        SCOPED_TRACE(seed);
        const Parsed parsed = Parse({"--seed", seed});
        EXPECT_EQ(parsed.code, 2);
        const std::string first = parsed.problems.substr(0, parsed.problems.find('\n'));
        EXPECT_NE(first.find("--seed"), std::string::npos) << first;
        EXPECT_LT(first.size(), 120u) << first;
        EXPECT_EQ(parsed.problems.find("(--seed) "), std::string::npos) << parsed.problems;
    }
    // Leading zeros are allowed and stay decimal: "007" is 7.
    for (const char* seed : {"0", "007", "18446744073709551615"}) {
        const Parsed parsed = Parse({"--seed", seed});
        ASSERT_EQ(parsed.code, kRunGame) << parsed.problems;
        EXPECT_EQ(parsed.line.seed, std::stoull(seed));
    }
}

} // namespace

TEST(CommandLine, PlayerOptionsAreTaken) {
    const Parsed parsed = Parse({"--fullscreen", "--scale", "fit", "--seed", "18446744073709551615",
                                 "--record", "run.txt"});
    ASSERT_EQ(parsed.code, kRunGame) << parsed.problems;
    EXPECT_EQ(parsed.line.fullscreen, 1);
    // "fit" is stored as 0, though a typed "--scale 0" is refused as bad use.
    EXPECT_EQ(parsed.line.scale, 0);
    EXPECT_TRUE(parsed.line.hasSeed);
    EXPECT_EQ(parsed.line.seed, 18446744073709551615u);
    EXPECT_EQ(parsed.line.recordPath, "run.txt");
    EXPECT_FALSE(parsed.line.classic);

    const Parsed other = Parse({"--windowed", "--scale", "3", "--play", "run.txt"});
    ASSERT_EQ(other.code, kRunGame) << other.problems;
    EXPECT_EQ(other.line.fullscreen, 0);
    EXPECT_EQ(other.line.scale, 3);
    EXPECT_FALSE(other.line.hasSeed);
    EXPECT_EQ(other.line.playPath, "run.txt");

    EXPECT_TRUE(Parse({"--classic"}).line.classic);

    // -1 means the option was not given, which keeps it apart from 0, the value for windowed and
    // for fit.
    const Parsed none = Parse({});
    EXPECT_EQ(none.line.fullscreen, -1);
    EXPECT_EQ(none.line.scale, -1);
    EXPECT_FALSE(none.line.classic);
}
