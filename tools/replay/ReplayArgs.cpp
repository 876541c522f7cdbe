/*
 * Reads the replay tool's command line in two stages: CLI11 sorts the words into options, then
 * Parse converts the numbers and checks how the options combine. One set of option definitions
 * serves both the parsing and the help text. Parse fills a local result and hands it over only on
 * success, so a failed call leaves the caller's arguments as they were. ParseReplayArgs wraps it
 * and makes the error text printable. The screenshot frames are checked apart, because the length
 * of the run may not be known until its file has been read.
 */
#include "tools/replay/ReplayArgs.h"

#include <limits>
#include <memory>

#include <CLI/CLI.hpp>

#include "platform/formats/Printable.h"

namespace {

// Decimal digits only, at most `max`.
bool ParseCount(const std::string& text, std::uint64_t max, std::uint64_t& value) {
    // Without this test an empty word would pass as 0, since the loop would not run.
    if (text.empty()) {
        return false;
    }
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so v cannot overflow even when max is the largest 64-bit
        // value. With max 2147483647 and v 214748364, a digit 7 gives the limit 214748364 and
        // passes; a digit 8 gives 214748363 and is refused. max must be at least 9, or max - digit
        // would wrap.
        if (v > (max - digit) / 10) {
            return false;
        }
        v = v * 10 + digit;
    }
    // Written only on success; after a refusal the caller's value is still the old one.
    value = v;
    return true;
}

// The largest int, so a count that passes ParseCount with this limit can be cast to int without
// loss.
constexpr std::uint64_t kMaxFrames = std::numeric_limits<int>::max();

// The options' words, as given; Parse checks them itself, so that each problem is named the same
// way whatever the word.
struct Words {
    // The numbers stay text here because CLI11 would otherwise convert them by its own rules and
    // report failures in its own words.
    std::string frames;
    std::string seed;
    std::vector<std::string> screenshots;
    std::string rewind;
    std::string maxFrames;
};

// Starts the help with the synopsis rather than CLI11's own usage line.
class ReplayFormatter : public CLI::Formatter {
  public:
    // Empty because ReplayHelp puts kReplayUsage in front itself; a line from here would show the
    // usage twice.
    std::string make_usage(const CLI::App* /*app*/, std::string /*name*/) const override {
        return "";
    }
};

// The options are bound by reference: app writes into result and words while it parses, so both
// must outlive that call.
void DefineOptions(CLI::App& app, ReplayArgs& result, Words& words) {
    app.formatter(std::make_shared<ReplayFormatter>());
    app.footer("Exit 0 when every run played to its end (or to --max-frames), 1 when the data\n"
               "stops the game, 2 for a file that cannot be read or written or is no run (a bad\n"
               "header, line or version), 64 for a wrong command line; with several runs, the\n"
               "highest of them.");
    // CLI11 by default refuses a repeated option that takes a single value. With this policy
    // "--seed 1 --seed 2" gives 2.
    const auto last = CLI::MultiOptionPolicy::TakeLast; // a repeated option: the last one holds
    app.add_option("--input", result.inputPath, "The script or run (default: nothing is ever down)")
        ->type_name("FILE")
        ->multi_option_policy(last);
    app.add_option("--frames", words.frames,
                   "Frames to play (default: a recorded run's own length, else 600)")
        ->type_name("N")
        ->multi_option_policy(last);
    app.add_option("--trace", result.tracePath, "Write a JSON line a frame (- for standard output)")
        ->type_name("FILE|-")
        ->multi_option_policy(last);
    app.add_flag("--trace-draws", result.traceDraws, "Add every draw to the trace");
    app.add_option("--seed", words.seed,
                   "The random seed, 0 to 18446744073709551615 (default: the run's, else 1)")
        ->type_name("N")
        ->multi_option_policy(last);
    app.add_option("--screenshot", words.screenshots,
                   "Save frame F as a PNG picture at P (may be repeated)")
        ->type_name("F:P")
        ->take_all();
    app.add_option("--rewind-check", words.rewind,
                   "Every N frames save the game, play N/2 frames, restore it and go on\n"
                   "(the trace must be the plain run's)")
        ->type_name("N")
        ->multi_option_policy(last);
    app.add_option("--twin", result.twinPath,
                   "Run a second game in lockstep with this script (the trace must be the\n"
                   "first game's alone)")
        ->type_name("FILE")
        ->multi_option_policy(last);
    app.add_flag("--shell", result.shell,
                 "Run the frames through the player's shell with its default settings\n"
                 "(its overlays show in the pictures; the trace is the same)");
    // Bound to a list, so several runs can follow one --verify, and repeating the option adds to
    // them.
    app.add_option("--verify", result.verifyPaths,
                   "Play recorded runs to their end without drawing them and print one JSON\n"
                   "line for each: whether the boss fell, the time left and the maps then, the\n"
                   "frames, the seed, the version, the attempts and which one counted")
        ->type_name("RUN...")
        ->take_all();
    app.add_option("--max-frames", words.maxFrames,
                   "With --verify: play no run further than N frames (default 432000, two\n"
                   "hours); a run cut there is not finished and says so")
        ->type_name("N")
        ->multi_option_policy(last);
    app.allow_extras(); // named by Parse, as the tests and the fuzz target know them
}

bool Parse(const std::vector<std::string>& args, ReplayArgs& out, std::string& error) {
    // Everything is gathered here and copied to out at the very end, so an early return needs no
    // undoing.
    ReplayArgs result;
    Words words;
    CLI::App app;
    DefineOptions(app, result, words);
    // CLI11's vector overload takes words from the back: "--seed 7" must arrive as "7", "--seed".
    // It also skips no program name, so args must not contain one.
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // as CLI11 takes them
    // The order of the handlers matters: the help request and the mismatch are both kinds of
    // ParseError, and the general handler would catch them if it came first.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Help drops whatever else was given, and none of the checks further down are run.
        out = ReplayArgs();
        out.help = true;
        return true;
    } catch (const CLI::ArgumentMismatch& e) {
        // "--frames: 1 required N missing": the option comes first.
        const std::string what = e.what();
        error = what.substr(0, what.find(':')) + " needs a value";
        return false;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    // Unknown words do not make the parse fail, since extras are allowed; they collect here and
    // the first one is named.
    if (!app.remaining().empty()) {
        error = "unknown argument \"" + app.remaining().front() + "\"";
        return false;
    }

    std::uint64_t number = 0;
    // The count tells an option given with an empty value from one not given at all; the string is
    // empty in both cases.
    if (app.count("--input") > 0 && result.inputPath.empty()) {
        error = "--input needs a file name";
        return false;
    }
    if (app.count("--trace") > 0 && result.tracePath.empty()) {
        error = "--trace needs a file name or -";
        return false;
    }
    if (app.count("--frames") > 0) {
        if (!ParseCount(words.frames, kMaxFrames, number)) {
            error = "bad --frames \"" + words.frames + "\" (want 0 to 2147483647)";
            return false;
        }
        // framesGiven is kept beside the number so that a --frames equal to the default still
        // counts as given. The screenshot check below depends on it.
        result.frames = static_cast<int>(number);
        result.framesGiven = true;
    }
    if (app.count("--seed") > 0) {
        if (!ParseCount(words.seed, std::numeric_limits<std::uint64_t>::max(), number)) {
            error = "bad --seed \"" + words.seed + "\" (want 0 to 18446744073709551615)";
            return false;
        }
        result.seed = number;
        result.seedGiven = true;
    }
    if (app.count("--rewind-check") > 0) {
        // The smallest interval is 2 because N/2 frames are played before the restore, and 1/2
        // would be none. number is compared only after ParseCount has set it.
        if (!ParseCount(words.rewind, kMaxFrames, number) || number < 2) {
            error = "bad --rewind-check \"" + words.rewind + "\" (want 2 to 2147483647)";
            return false;
        }
        result.rewindEvery = static_cast<int>(number);
    }
    if (app.count("--twin") > 0 && result.twinPath.empty()) {
        error = "--twin needs a file name";
        return false;
    }
    for (const std::string& value : words.screenshots) {
        // The first colon splits the word, so the path may hold more of them: "12:a:b.png" is
        // frame 12 and path "a:b.png". A word such as "12:" is refused for its empty path.
        const std::size_t colon = value.find(':');
        if (colon == std::string::npos || !ParseCount(value.substr(0, colon), kMaxFrames, number) ||
            colon + 1 == value.size()) {
            error = "bad --screenshot \"" + value + "\" (want FRAME:PATH.png)";
            return false;
        }
        result.screenshots.push_back({static_cast<int>(number), value.substr(colon + 1)});
    }

    if (app.count("--verify") > 0) {
        for (const std::string& path : result.verifyPaths) {
            if (path.empty()) {
                error = "--verify needs a file name";
                return false;
            }
        }
        // Tested by count, not by value, so an option set to its own default is refused too. The
        // first one in this list that was given is named, whatever its place on the command line.
        for (const char* other : {"--input", "--frames", "--trace", "--trace-draws", "--seed",
                                  "--screenshot", "--shell", "--twin", "--rewind-check"}) {
            if (app.count(other) > 0) {
                error = std::string("--verify plays the run as it is: no ") + other;
                return false;
            }
        }
    }
    if (app.count("--max-frames") > 0) {
        if (app.count("--verify") == 0) {
            error = "--max-frames goes with --verify (--frames sets how far a replay goes)";
            return false;
        }
        // The limit is the largest signed 64-bit value, which keeps the cast below from turning
        // negative.
        if (!ParseCount(words.maxFrames, std::numeric_limits<std::int64_t>::max(), number) ||
            number < 1) {
            error = "bad --max-frames \"" + words.maxFrames + "\" (want 1 to " +
                    std::to_string(std::numeric_limits<std::int64_t>::max()) + ")";
            return false;
        }
        result.maxFrames = static_cast<std::int64_t>(number);
    }
    if (result.traceDraws && result.tracePath.empty()) {
        error = "--trace-draws needs --trace";
        return false;
    }
    // With an input file and no --frames, the length may come from the recorded run, so the check
    // has to wait for a later call to CheckScreenshotFrames. In the other cases the frame count is
    // already settled.
    if ((result.framesGiven || result.inputPath.empty()) && !CheckScreenshotFrames(result, error)) {
        return false;
    }
    out = result;
    return true;
}

} // namespace

// Needs args.frames to be final. Frames count from 0, so with 100 frames the last picture possible
// is 99, and 100 is refused. Stops at the first bad one.
bool CheckScreenshotFrames(const ReplayArgs& args, std::string& error) {
    for (const ReplayScreenshot& shot : args.screenshots) {
        if (shot.frame >= args.frames) {
            // Made printable here as well, because the path is the user's own text and this
            // function can be called without going through ParseReplayArgs.
            error = formats::PrintableText(
                "--screenshot " + std::to_string(shot.frame) + ":" + shot.path + ": frame " +
                std::to_string(shot.frame) + " is not run (" +
                (args.framesFromRun ? "the run is " + std::to_string(args.frames) + " frames"
                                    : "--frames " + std::to_string(args.frames)) +
                ")");
            return false;
        }
    }
    return true;
}

std::string ReplayHelp() {
    // Nothing is parsed here; these two exist because the option definitions need variables to
    // bind to.
    ReplayArgs result;
    Words words;
    CLI::App app(
        "Plays the game on the offscreen host, driven by an input script or a recorded run.",
        "velkaronde-replay");
    DefineOptions(app, result, words);
    return std::string(kReplayUsage) + app.help();
}

// True also for a help request, so the caller has to look at out.help before using the rest. On
// false, error holds the message and out is unchanged.
bool ParseReplayArgs(const std::vector<std::string>& args, ReplayArgs& out, std::string& error) {
    if (Parse(args, out, error)) {
        return true;
    }
    // The words are quoted as given; a control character in one must not reach the terminal.
    error = formats::PrintableText(error);
    return false;
}
