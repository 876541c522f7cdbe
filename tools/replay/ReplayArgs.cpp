#include "tools/replay/ReplayArgs.h"

#include <limits>

#include "platform/formats/Printable.h"

namespace {

// Decimal digits only, at most `max`.
bool ParseCount(const std::string& text, std::uint64_t max, std::uint64_t& value) {
    if (text.empty()) {
        return false;
    }
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (v > (max - digit) / 10) {
            return false;
        }
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

constexpr std::uint64_t kMaxFrames = std::numeric_limits<int>::max();

bool Parse(const std::vector<std::string>& args, ReplayArgs& out, std::string& error) {
    ReplayArgs result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--trace-draws") {
            result.traceDraws = true;
            continue;
        }
        if (option == "--help" || option == "-h") {
            result.help = true;
            continue;
        }
        if (option == "--shell") {
            result.shell = true;
            continue;
        }
        if (option != "--input" && option != "--frames" && option != "--trace" &&
            option != "--seed" && option != "--screenshot") {
            error = "unknown argument \"" + option + "\"";
            return false;
        }
        if (i + 1 == args.size()) {
            error = option + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        std::uint64_t number = 0;
        if (option == "--input") {
            if (value.empty()) {
                error = "--input needs a file name";
                return false;
            }
            result.inputPath = value;
        } else if (option == "--trace") {
            if (value.empty()) {
                error = "--trace needs a file name or -";
                return false;
            }
            result.tracePath = value;
        } else if (option == "--frames") {
            if (!ParseCount(value, kMaxFrames, number)) {
                error = "bad --frames \"" + value + "\" (want 0 to 2147483647)";
                return false;
            }
            result.frames = static_cast<int>(number);
            result.framesGiven = true;
        } else if (option == "--seed") {
            if (!ParseCount(value, std::numeric_limits<std::uint64_t>::max(), number)) {
                error = "bad --seed \"" + value + "\" (want 0 to 18446744073709551615)";
                return false;
            }
            result.seed = number;
            result.seedGiven = true;
        } else {
            const std::size_t colon = value.find(':');
            if (colon == std::string::npos ||
                !ParseCount(value.substr(0, colon), kMaxFrames, number) ||
                colon + 1 == value.size()) {
                error = "bad --screenshot \"" + value + "\" (want FRAME:PATH.png)";
                return false;
            }
            result.screenshots.push_back({static_cast<int>(number), value.substr(colon + 1)});
        }
    }

    if (result.traceDraws && result.tracePath.empty()) {
        error = "--trace-draws needs --trace";
        return false;
    }
    if ((result.framesGiven || result.inputPath.empty()) && !CheckScreenshotFrames(result, error)) {
        return false;
    }
    out = result;
    return true;
}

} // namespace

bool CheckScreenshotFrames(const ReplayArgs& args, std::string& error) {
    for (const ReplayScreenshot& shot : args.screenshots) {
        if (shot.frame >= args.frames) {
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

bool ParseReplayArgs(const std::vector<std::string>& args, ReplayArgs& out, std::string& error) {
    if (Parse(args, out, error)) {
        return true;
    }
    // The words are quoted as given; a control character in one must not reach the terminal.
    error = formats::PrintableText(error);
    return false;
}
