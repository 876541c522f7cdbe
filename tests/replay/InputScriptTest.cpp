// The replay tool's input script, command line and JSON writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "input/InputScript.h"
#include "tools/replay/ReplayArgs.h"
#include "tools/replay/TraceJson.h"

namespace {

// Runs the script parser, the run recorder, the command line parser and the JSON writers on
// hand-written input and compares exact results. The script tests parse a text and then read it
// frame by frame through StateOf, which gathers the scan codes held and the pad mask into a
// FrameState that can be compared with an expected one. Parse has to come first there, because the
// frame count, the states, the seed and the version all answer for the last text parsed. The
// argument tests look at the fields or the message that ParseReplayArgs fills in. The JSON tests
// append to a string, then compare it or read the number back.
struct FrameState {
    std::set<int> keys;
    int pad;
};

// Asking for a frame at the end of the script is allowed here: the tests do it to see that nothing
// is held any more.
FrameState StateOf(const InputScript& script, std::int64_t frame) {
    unsigned char keys[256];
    std::memset(keys, 0xAA, sizeof keys); // StateAt must clear what is not down
    // The pad starts at -1, a mask no test expects, so a StateAt that left it unwritten would show
    // up wherever the pad is compared.
    FrameState state{{}, -1};
    script.StateAt(frame, keys, state.pad);
    for (int code = 0; code < 256; ++code) {
        // Any non-zero byte counts as down. A byte left at 0xAA would therefore appear as an extra
        // key in the set.
        if (keys[code] != 0) {
            state.keys.insert(code);
        }
    }
    return state;
}

// The size of `frames` is also the expected FrameCount, so an empty list stands for a script that
// covers no frames at all.
struct ScriptCase {
    const char* name;
    std::string text;
    // Every frame the script covers, then one more that must have nothing down.
    std::vector<FrameState> frames;
};

TEST(InputScript, ValidFormsGiveTheirFrames) {
    // A line end closes a line but does not open another: "z z\n" is one frame, while "z\n\n \t
    // \nx" is four, the last without a line end. CR LF has to count as one end, so
    // "z\r\rx\r\nz\nx" gives z, nothing, x, z, x. Repeats add up line by line: "right z *3", "*2"
    // and "x pad:0x1 *1" make 3 + 2 + 1 = 6 frames. Masks on one line are OR-ed: 0x10, 0x40 and
    // 0x10 again give 0x50.
    const std::vector<ScriptCase> cases = {
        {"the six named keys",
         "left right up down z x\n",
         {{{0xCB, 0xCD, 0xC8, 0xD0, 0x2C, 0x2D}, 0}}},
        {"key and pad words, pads OR-ed",
         "key:0x01 key:0xff pad:0x10 pad:0x40 pad:0x10\n",
         {{{0x01, 0xFF}, 0x50}}},
        {"upper-case hex, widest mask", "key:0X2C pad:0x3FF\n", {{{0x2C}, 0x3FF}}},
        {"empty and blank lines, no final line end",
         "z\n\n \t \nx",
         {{{0x2C}, 0}, {{}, 0}, {{}, 0}, {{0x2D}, 0}}},
        {"comment lines take no frame",
         "# start\nz\n   # indented\n#x\nx\n",
         {{{0x2C}, 0}, {{0x2D}, 0}}},
        {"repeats, alone and after words",
         "right z *3\n*2\t\nx pad:0x1 *1\n",
         {{{0xCD, 0x2C}, 0},
          {{0xCD, 0x2C}, 0},
          {{0xCD, 0x2C}, 0},
          {{}, 0},
          {{}, 0},
          {{0x2D}, 0x1}}},
        {"CR LF line ends", "z\r\n\r\nx\r\n", {{{0x2C}, 0}, {{}, 0}, {{0x2D}, 0}}},
        {"lone CR line ends, and all three mixed",
         "z\r\rx\r\nz\nx",
         {{{0x2C}, 0}, {{}, 0}, {{0x2D}, 0}, {{0x2C}, 0}, {{0x2D}, 0}}},
        {"a repeated word counts once", "z z\n", {{{0x2C}, 0}}},
        {"an empty script", "", {}},
        {"only comments", "# nothing\n", {}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        InputScript script;
        InputScriptError error;
        // A failed ASSERT leaves the whole test, so the cases after it do not run. SCOPED_TRACE
        // puts the case's name into the failure message.
        ASSERT_TRUE(script.Parse(c.text, error)) << error.line << ": " << error.message;
        EXPECT_EQ(script.FrameCount(), static_cast<std::int64_t>(c.frames.size()));
        // The loop runs one step past the list on purpose. At that step `expected` is built empty
        // instead of being read from `c.frames`, so an empty script still gets one check, at frame
        // 0.
        for (std::size_t f = 0; f <= c.frames.size(); ++f) {
            const FrameState expected = f < c.frames.size() ? c.frames[f] : FrameState{{}, 0};
            const FrameState got = StateOf(script, static_cast<std::int64_t>(f));
            EXPECT_EQ(got.keys, expected.keys) << "frame " << f;
            EXPECT_EQ(got.pad, expected.pad) << "frame " << f;
        }
    }
}

// The three lines cover 2147483647 + 2147483647 + 1 = 4294967295 frames, more than a signed 32-bit
// count can hold. Storing a state for each frame would take gigabytes, so this passes in
// reasonable time only if a repeat is kept as a count.
TEST(InputScript, LongRepeatsAreNotSpelledOut) {
    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(script.Parse("*2147483647\nz *2147483647\nx\n", error)) << error.message;
    // The LL suffix makes the product 64 bits wide; in plain int it would overflow.
    EXPECT_EQ(script.FrameCount(), 2 * 2147483647LL + 1);
    // These frames sit on the seams: 2147483646 is the last of the blank line, 2147483647 the
    // first of z, and 4294967294 the single frame of x.
    EXPECT_TRUE(StateOf(script, 2147483646).keys.empty());
    EXPECT_EQ(StateOf(script, 2147483647).keys, std::set<int>{0x2C});
    EXPECT_EQ(StateOf(script, 2 * 2147483647LL).keys, std::set<int>{0x2D});
}

// Lines in a row with the same keys are kept as one, and a frame is found among thousands of
// kept lines: every frame of a long script of changing lines reads as its line says.
TEST(InputScript, EveryFrameOfManyLinesReadsAsWritten) {
    // The script text and the list of expected frames are built side by side in one loop, so a
    // change to the pattern must be made to both.
    std::string text;
    std::vector<FrameState> expected;
    for (int line = 0; line < 3000; ++line) {
        const int repeat = 1 + line % 5;
        const int code = line % 3 == 0 ? 0x2C : 0x40 + line % 7;
        const int pad = line % 4 == 0 ? 0x10 : 0;
        // The longest line, such as "key:0x44 pad:0x10 *5" with its line end, is 21 characters, so
        // 64 bytes leave snprintf nothing to cut.
        char words[64];
        std::snprintf(words, sizeof words, "key:0x%02X%s *%d\n", code, pad != 0 ? " pad:0x10" : "",
                      repeat);
        text += words;
        // A blank line now and then; equal lines in a row are kept as one.
        if (line % 11 == 0) {
            text += "\n";
        }
        for (int f = 0; f < repeat; ++f) {
            expected.push_back({{code}, pad});
        }
        // The blank line was added to the text after the words, so its empty frame has to follow
        // the repeated ones. Pushing it earlier would shift the expected frames. With 273 such
        // lines the total is 9000 + 273 = 9273 frames.
        if (line % 11 == 0) {
            expected.push_back({{}, 0});
        }
    }
    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(script.Parse(text, error)) << error.line << ": " << error.message;
    // The loop below indexes `expected` by frame, so the lengths are settled first.
    ASSERT_EQ(script.FrameCount(), static_cast<std::int64_t>(expected.size()));
    for (std::size_t f = 0; f < expected.size(); ++f) {
        const FrameState got = StateOf(script, static_cast<std::int64_t>(f));
        // ASSERT stops at the first wrong frame; one slip in position would otherwise report
        // thousands of frames after it.
        ASSERT_EQ(got.keys, expected[f].keys) << "frame " << f;
        ASSERT_EQ(got.pad, expected[f].pad) << "frame " << f;
    }
    EXPECT_TRUE(StateOf(script, script.FrameCount()).keys.empty());
}

// A run recorded by a newer game may play differently here: only the same version, an older one
// or none at all is played.
TEST(InputScript, RunsOfNewerOrUnreadableVersionsAreNotPlayed) {
    struct Case {
        const char* version;
        const char* own;
        bool playable;
    };
    // Versions compare part by part as numbers, not as text: 0.9 is older than 0.10 because 9 is
    // less than 10. A missing part counts as zero, so 0.1.0 equals 0.1, while 0.1.1 is newer. Text
    // that is no version at all, such as "test", still passes when both sides are identical, but
    // "0.1beta" and "1..2" are refused against 0.1.
    for (const Case& c :
         {Case{"", "0.1", true}, Case{"0.1", "0.1", true}, Case{"0.0.9", "0.1", true},
          Case{"0.1.0", "0.1", true}, Case{"0.9", "0.10", true}, Case{"test", "test", true},
          Case{"0.10", "0.9", false}, Case{"9.9", "0.1", false}, Case{"0.1.1", "0.1", false},
          Case{"0.1beta", "0.1", false}, Case{"1..2", "0.1", false},
          Case{"99999999999", "0.1", false}}) {
        SCOPED_TRACE(std::string(c.version) + " on " + c.own);
        std::string problem;
        EXPECT_EQ(RunVersionPlayable(c.version, c.own, problem), c.playable) << problem;
        // The problem text is empty exactly when the run may be played, so a caller has a message
        // for each refusal and none otherwise.
        EXPECT_EQ(problem.empty(), c.playable) << problem;
    }
    InputScript script;
    InputScriptError error;
    // The version ends before the comma, which must not become part of it.
    ASSERT_TRUE(script.Parse("# velkaronde run: version 0.2.1, seed 4\n", error));
    EXPECT_EQ(script.Version(), "0.2.1");
}

TEST(InputScript, ProblemsNameTheLine) {
    struct ErrorCase {
        std::string text;
        int line;
        const char* messagePart;
    };
    // The limits are tried one step outside: scan code 0x100, mask 0x400 and repeat 2147483648,
    // where 0xFF, 0x3FF and 2147483647 are accepted above. A "#" begins a comment only as the
    // first word of a line, so "z # jump" fails on the "#" itself. A well-formed repeat that is
    // not last is named as the misplaced word, as "*2" is in both "z *2 *3" and "*2 z".
    const std::vector<ErrorCase> cases = {
        {"z\njump\n", 2, "unknown word \"jump\""},
        {"Z\n", 1, "unknown word \"Z\""},
        {"left,right\n", 1, "unknown word \"left,right\""},
        {"z # jump\n", 1, "unknown word \"#\""},
        {"key:2C\n", 1, "bad scan code \"key:2C\""},
        {"key:0x\n", 1, "bad scan code \"key:0x\""},
        {"key:0xG1\n", 1, "bad scan code \"key:0xG1\""},
        {"key:0x100\n", 1, "bad scan code \"key:0x100\""},
        {"key:\n", 1, "bad scan code \"key:\""},
        {"pad:0x400\n", 1, "bad joypad mask \"pad:0x400\""},
        {"pad:16\n", 1, "bad joypad mask \"pad:16\""},
        {"pad:0x-1\n", 1, "bad joypad mask \"pad:0x-1\""},
        {"*0\n", 1, "bad repeat \"*0\""},
        {"z *\n", 1, "bad repeat \"*\""},
        {"z *-1\n", 1, "bad repeat \"*-1\""},
        {"z *3x\n", 1, "bad repeat \"*3x\""},
        {"z *2147483648\n", 1, "bad repeat \"*2147483648\""},
        {"z *2 *3\n", 1, "\"*2\" must be the last word"},
        {"*2 z\n", 1, "\"*2\" must be the last word"},
        // Comments, empty lines and CR LF ends all count as lines.
        {"# c\n\nx\r\n  \nz*2\n", 5, "unknown word \"z*2\""},
        {"z\r\nfoo\r\n", 2, "unknown word \"foo\""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        InputScriptError error;
        // A good script of five frames goes in first, so that the failed parse has something it
        // must clear.
        ASSERT_TRUE(script.Parse("z *5\n", error));
        EXPECT_FALSE(script.Parse(c.text, error));
        EXPECT_EQ(error.line, c.line);
        // The message is searched for the part, not compared whole, so its wording around that
        // part may change.
        EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << error.message;
        // A failed parse leaves nothing of the old script behind.
        EXPECT_EQ(script.FrameCount(), 0);
        EXPECT_TRUE(StateOf(script, 0).keys.empty());
    }
}

TEST(InputScript, WrittenRunsReadBackFrameForFrameWithTheirSeed) {
    // Frames as a recorded run has them: runs of equal frames, named keys, other keys, the pad.
    std::vector<FrameState> frames;
    for (int f = 0; f < 400; ++f) {
        FrameState state{{}, 0};
        // The three patterns overlap to give both long and very short runs of equal frames. Frame
        // 350 has them all: 350 % 50 = 0 holds 0xCD, 350 % 7 = 0 adds 0x2C and 0x39, and 350 % 3 =
        // 2 gives pad 0x200.
        if (f % 50 < 20) {
            state.keys.insert(0xCD);
        }
        if (f % 7 == 0) {
            state.keys.insert(0x2C);
            state.keys.insert(0x39);
        }
        if (f > 300) {
            state.pad = f % 3 == 0 ? 0x41 : 0x200;
        }
        frames.push_back(state);
    }
    // This seed is the largest 64-bit value, so a seed passed through a signed or floating type on
    // the way would not come back equal.
    std::string text = InputScriptWriter::Header("1.2.3", 18446744073709551615u);
    InputScriptWriter writer;
    for (const FrameState& state : frames) {
        unsigned char keys[256] = {};
        for (int code : state.keys) {
            keys[code] = 1;
        }
        // A line with a repeat cannot be written until its run of equal frames is over, so the
        // text of Add may lag behind the frames it was given. The pieces must be joined in call
        // order, with Finish after the last Add, or the final run would be missing.
        text += writer.Add(keys, state.pad);
    }
    text += writer.Finish();
    text += "*5\n"; // nothing down after the end, as the script says anyway

    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(script.Parse(text, error)) << error.line << ": " << error.message << "\n" << text;
    ASSERT_TRUE(script.HasSeed());
    EXPECT_EQ(script.Seed(), 18446744073709551615u);
    // 400 recorded frames and the 5 of the added "*5" line.
    ASSERT_EQ(script.FrameCount(), 405);
    for (int f = 0; f < 400; ++f) {
        const FrameState got = StateOf(script, f);
        EXPECT_EQ(got.keys, frames[static_cast<std::size_t>(f)].keys) << "frame " << f;
        EXPECT_EQ(got.pad, frames[static_cast<std::size_t>(f)].pad) << "frame " << f;
    }
    // A line for each frame would give more than 400 lines with the header.
    EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 300) << "equal frames share a line";

    // Other comments carry no seed; only the first header counts.
    for (const char* plain :
         {"# a comment\nz\n", " # velkaronde run: seed 5\n", "# velkaronde: seed 5\n"}) {
        // The script still holds the seed of the run above, so this also checks that a new Parse
        // forgets it. A leading space or a missing "run" is enough to make the line an ordinary
        // comment.
        ASSERT_TRUE(script.Parse(plain, error));
        EXPECT_FALSE(script.HasSeed()) << plain;
    }
    // The second header's seed "x" could not be read, yet the parse succeeds: headers after the
    // first are not checked either.
    ASSERT_TRUE(
        script.Parse("# velkaronde run: version 1, seed 7\r\n# velkaronde run: seed x\n", error));
    EXPECT_EQ(script.Seed(), 7u);
}

// A header naming a seed that cannot be read was once a plain comment, and the run played with
// seed 1: other frames, without a word.
TEST(InputScript, AHeaderWithAnUnreadableSeedIsAnError) {
    // 18446744073709551616 is one more than the largest 64-bit seed and must not wrap round to 0.
    // Trailing text such as "12abc" or "1 2" is refused too, not cut to the number in front.
    for (const char* header :
         {"# velkaronde run: version 0.1, seed abc", "# velkaronde run: version 0.1, seed -5",
          "# velkaronde run: version 0.1, seed 100000000000000000000000",
          "# velkaronde run: version 0.1, seed 18446744073709551616",
          "# velkaronde run: version 0.1, seed 12abc", "# velkaronde run: version 0.1, seed 1 2",
          "# velkaronde run: version 0.1, seed", "# velkaronde run: version 0.1"}) {
        SCOPED_TRACE(header);
        InputScript script;
        InputScriptError error;
        EXPECT_FALSE(script.Parse(std::string("# made by hand\n") + header + "\nz *3\n", error));
        EXPECT_EQ(error.line, 2);
        EXPECT_NE(error.message.find("seed"), std::string::npos) << error.message;
        EXPECT_FALSE(script.HasSeed());
        EXPECT_EQ(script.FrameCount(), 0);
    }
    InputScript script;
    InputScriptError error;
    // Blanks, a tab and a CR after the number are allowed. Seed 0 is a real seed, which is why
    // HasSeed is asked separately from Seed.
    ASSERT_TRUE(script.Parse("# velkaronde run: version 0.1, seed 0 \t\r\nz\n", error))
        << error.message;
    EXPECT_TRUE(script.HasSeed());
    EXPECT_EQ(script.Seed(), 0u);
}

TEST(ReplayArgs, ValidCommandLines) {
    ReplayArgs args;
    std::string error;
    ASSERT_TRUE(ParseReplayArgs({}, args, error)) << error;
    EXPECT_EQ(args.frames, 600);
    EXPECT_EQ(args.seed, 1u);
    EXPECT_TRUE(args.inputPath.empty());
    EXPECT_TRUE(args.tracePath.empty());
    EXPECT_FALSE(args.traceDraws);
    EXPECT_FALSE(args.shell);
    EXPECT_TRUE(args.screenshots.empty());

    // Frames count from 0, so a screenshot of frame 9 is the last one that "--frames 10" allows.
    ASSERT_TRUE(ParseReplayArgs({"--input", "in.txt", "--frames", "10", "--trace", "-",
                                 "--trace-draws", "--seed", "18446744073709551615", "--screenshot",
                                 "9:a:b.png", "--screenshot", "0:c.png", "--shell"},
                                args, error))
        << error;
    EXPECT_EQ(args.inputPath, "in.txt");
    EXPECT_EQ(args.frames, 10);
    EXPECT_EQ(args.tracePath, "-");
    EXPECT_TRUE(args.traceDraws);
    EXPECT_TRUE(args.shell);
    EXPECT_EQ(args.seed, std::numeric_limits<std::uint64_t>::max());
    // The entries are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(args.screenshots.size(), 2u);
    EXPECT_EQ(args.screenshots[0].frame, 9);
    EXPECT_EQ(args.screenshots[0].path, "a:b.png"); // only the first colon splits
    EXPECT_EQ(args.screenshots[1].frame, 0);
    EXPECT_EQ(args.screenshots[1].path, "c.png");

    // Zero is a value in its own right for both options and must not fall back to the defaults of
    // 600 and 1.
    ASSERT_TRUE(ParseReplayArgs({"--frames", "0", "--seed", "0"}, args, error)) << error;
    EXPECT_EQ(args.frames, 0);
    EXPECT_EQ(args.seed, 0u);

    // A repeated option: the last one holds. A value may follow an equals sign.
    ASSERT_TRUE(ParseReplayArgs(
        {"--frames", "5", "--frames=7", "--input=a.txt", "--input", "b.txt"}, args, error))
        << error;
    EXPECT_EQ(args.frames, 7);
    EXPECT_EQ(args.inputPath, "b.txt");
}

// Without --frames, a recorded run plays to its own end: its screenshots are checked against
// that length once the run is read, not against the 600 frames of a run without one.
TEST(ReplayArgs, ScreenshotsOfARunAreCheckedAgainstItsLength) {
    ReplayArgs args;
    std::string error;
    // Frame 913 would be refused against the default of 600, so with an input and no --frames the
    // parser has to leave the check for later.
    ASSERT_TRUE(ParseReplayArgs({"--input", "run.txt", "--screenshot", "913:x.png"}, args, error))
        << error;
    // The test fills in what is known once a run has been read. With 914 frames the last is 913,
    // so the screenshot fits; with 913 the last is 912, and the message names the run's length
    // instead of --frames.
    args.frames = 914;
    args.framesFromRun = true;
    EXPECT_TRUE(CheckScreenshotFrames(args, error)) << error;
    args.frames = 913;
    EXPECT_FALSE(CheckScreenshotFrames(args, error));
    EXPECT_NE(error.find("frame 913 is not run (the run is 913 frames)"), std::string::npos)
        << error;

    ASSERT_TRUE(ParseReplayArgs({"--help"}, args, error)) << error;
    EXPECT_TRUE(args.help);
}

TEST(ReplayArgs, ProblemsAreNamed) {
    struct ErrorCase {
        std::vector<std::string> args;
        const char* messagePart;
    };
    // The screenshot cases show which length applies: the given --frames 3, the default 600 with
    // no input, and a --frames stated beside an input, which is checked at once and not put off.
    // Frame numbers start at 0, so a frame equal to the length is already outside.
    const std::vector<ErrorCase> cases = {
        {{"--fast"}, "unknown argument \"--fast\""},
        {{"in.txt"}, "unknown argument \"in.txt\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "bad --frames \"-1\""},
        {{"--frames", "ten"}, "bad --frames \"ten\""},
        {{"--frames", ""}, "bad --frames \"\""},
        {{"--frames", "2147483648"}, "bad --frames \"2147483648\""},
        {{"--seed", "18446744073709551616"}, "bad --seed"},
        {{"--seed", "0x10"}, "bad --seed"},
        {{"--input", ""}, "--input needs a file name"},
        {{"--trace", ""}, "--trace needs a file name or -"},
        {{"--trace-draws"}, "--trace-draws needs --trace"},
        {{"--screenshot", "5"}, "bad --screenshot \"5\""},
        {{"--screenshot", "5:"}, "bad --screenshot \"5:\""},
        {{"--screenshot", ":a.png"}, "bad --screenshot \":a.png\""},
        {{"--screenshot", "x:a.png"}, "bad --screenshot \"x:a.png\""},
        {{"--frames", "3", "--screenshot", "3:a.png"}, "frame 3 is not run (--frames 3)"},
        {{"--screenshot", "600:a.png"}, "frame 600 is not run (--frames 600)"},
        {{"--input", "run.txt", "--frames", "600", "--screenshot", "600:a.png"},
         "frame 600 is not run (--frames 600)"},
        // A control character in a word is written out, not sent to the terminal (a fuzz find).
        {{"--as\nh"}, "unknown argument \"--as\\x0ah\""},
        {{"--frames", "\x1b[2J"}, "bad --frames \"\\x1b[2J\""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.messagePart);
        ReplayArgs args;
        std::string error;
        EXPECT_FALSE(ParseReplayArgs(c.args, args, error));
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
        // The message has to stay on one line even when the argument itself holds a line end.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(TraceJson, StringsAreEscapedAndUtf8Kept) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"file/graph/player.png#12", "\"file/graph/player.png#12\""},
        {"", "\"\""},
        {"a\"b\\c/", "\"a\\\"b\\\\c/\""},
        {"\n\t\x01\x1f\x7f", "\"\\u000a\\u0009\\u0001\\u001f\\u007f\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
        {"é クイズ \xF0\x9F\x8E\xAE", "\"é クイズ \xF0\x9F\x8E\xAE\""},
        // Not UTF-8: a lone Latin-1 byte, an overlong '/', a surrogate, a cut-off sequence.
        {"\xE9t\xE9", "\"\\u00e9t\\u00e9\""},
        {"\xC0\xAF", "\"\\u00c0\\u00af\""},
        {"\xED\xA0\x80", "\"\\u00ed\\u00a0\\u0080\""},
        {"x\xE3\x82", "\"x\\u00e3\\u0082\""},
        {"\xF4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},
    };
    for (const auto& [text, expected] : cases) {
        // The bracket in front shows that the writer appends and leaves earlier text alone.
        std::string out = "[";
        AppendJsonString(out, text);
        EXPECT_EQ(out, "[" + expected);
    }
}

TEST(TraceJson, NumbersReadBackExactly) {
    // The hard values are here: 16777217 is 2^24 + 1, which a float rounds to 16777216, then the
    // largest finite float and the smallest one above zero.
    const float floats[] = {0.0f,        -0.0f,       0.1f,           1.0f / 3.0f, -2.5f,
                            16777217.0f, 123456.789f, 3.40282347e38f, 1e-45f,      64.3000031f};
    for (float value : floats) {
        std::string out;
        AppendJsonFloat(out, value);
        const float back = std::strtof(out.c_str(), nullptr);
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits, so -0 and 0 differ
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << out;
    }
    const double doubles[] = {0.0, 1.0, 3.0, 3.141592653589793, -1.5707963267948966, 1e-300};
    for (double value : doubles) {
        std::string out;
        AppendJsonDouble(out, value);
        EXPECT_EQ(std::strtod(out.c_str(), nullptr), value) << out;
    }
    // JSON has no spelling for NaN or infinity, so both writers put null. They append to one
    // string, hence "nullnull".
    for (float odd :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        std::string out;
        AppendJsonFloat(out, odd);
        AppendJsonDouble(out, static_cast<double>(odd));
        EXPECT_EQ(out, "nullnull");
    }
    std::string out;
    // The colour is split from the top byte down: 0x80 is 128, 0x00 is 0 and 0xFF is 255.
    AppendJsonInt(out, -2147483648LL);
    out += ' ';
    AppendJsonColor(out, 0x8000FFu);
    EXPECT_EQ(out, "-2147483648 [128,0,255]");
}

} // namespace
