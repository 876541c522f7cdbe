/*
 * Turns argv into a GameCommandLine, or into an exit code with the text that goes with it. CLI11
 * checks the option names, the list of scales and the options that shut each other out; the checks
 * after parsing cover empty paths and the seed's range, and the flags and the scale are then
 * folded into plain integers. Everything is gathered in a local result and copied to `out` in the
 * last step, so `out` is unchanged unless kRunGame is returned.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "app/Version.h"
#include "platform/formats/Printable.h"

namespace {

// Decimal digits only, at most 2^64 - 1: what a recorded run's header can hold.
bool ParseSeed(const std::string& text, std::uint64_t& seed) {
    // The largest seed has 20 digits, so longer text is refused even when the extra digits are
    // leading zeros. `seed` is written only on success.
    if (text.empty() || text.size() > 20) {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, since unsigned arithmetic would wrap silently. With value
        // 1844674407370955161, digit 5 gives a limit of 1844674407370955161 and passes; digit 6
        // gives 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    seed = value;
    return true;
}

} // namespace

int ParseGameCommandLine(int argc, const char* const* argv, GameCommandLine& out,
                         std::ostream& text, std::ostream& problems) {
    CLI::App app("Velkaronde " VELK_VERSION ": a 2D side-scrolling action game.\n"
                 "Keys: arrows walk, Z jumps, X shoots, Esc or P pauses, M mutes the music and\n"
                 "the effects, F11 or Alt+Enter toggles fullscreen, F12 saves a screenshot; in\n"
                 "practice F5 saves a state and F8 loads the last one saved.",
                 "velkaronde");
    app.set_version_flag("--version", "velkaronde " VELK_VERSION);
    GameCommandLine result;
    app.add_option("--data", result.dataDir,
                   "The folder holding the game's file/ folder (default: the working directory,\n"
                   "the program's folder, the installed data, then XDG_DATA_DIRS)")
        ->type_name("DIR");
    bool fullscreen = false;
    bool windowed = false;
    auto* full = app.add_flag("--fullscreen", fullscreen, "Start in fullscreen (this run only)");
    app.add_flag("--windowed", windowed, "Start in a window (this run only)")->excludes(full);
    std::string scale;
    app.add_option("--scale", scale, "The window's size: 1 to 4 times 640 x 480, or fit")
        ->type_name("1-4|fit")
        ->check(CLI::IsMember({"1", "2", "3", "4", "fit"}));
    // Kept as text so that ParseSeed alone decides what counts as a number.
    std::string seed;
    app.add_option("--seed", seed,
                   "The random seed, 0 to 18446744073709551615 (default: from the clock; a\n"
                   "recorded run keeps it)")
        ->type_name("N");
    auto* record = app.add_option("--record", result.recordPath,
                                  "Record the run to FILE (the replay tool's input script)")
                       ->type_name("FILE");
    app.add_option("--play", result.playPath, "Show a recorded run; Esc stops it")
        ->type_name("FILE")
        ->excludes(record);
    app.add_flag("--classic", result.classic,
                 "Exactly the game: no settings, records or runs read or written, no overlay")
        ->excludes(record);
    // The help and version exceptions derive from ParseError, so they must be caught before it;
    // otherwise both would end as bad use with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        text << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        text << "velkaronde " VELK_VERSION "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        problems << "velkaronde: " << error.what() << "\n" << kGameUsage << "\n";
        return 2;
    }
    // An empty dataDir means "look it up", so an empty value given on purpose has to be told apart
    // by the option's count and refused here.
    if (result.dataDir.empty() && app.count("--data") > 0) {
        problems << "velkaronde: --data needs a folder\n" << kGameUsage << "\n";
        return 2;
    }
    for (const char* option : {"--record", "--play"}) {
        if (app.count(option) > 0 &&
            (option[2] == 'r' ? result.recordPath : result.playPath).empty()) {
            problems << "velkaronde: " << option << " needs a file\n" << kGameUsage << "\n";
            return 2;
        }
    }
    result.hasSeed = app.count("--seed") > 0;
    if (result.hasSeed && !ParseSeed(seed, result.seed)) {
        problems << "velkaronde: --seed wants a whole number from 0 to 18446744073709551615, not \""
                 << formats::PrintableText(seed) << "\"\n"
                 << kGameUsage << "\n";
        return 2;
    }
    // The flags exclude each other, so testing fullscreen first hides nothing.
    result.fullscreen = fullscreen ? 1 : windowed ? 0 : -1;
    // The IsMember check leaves only "fit" and single digits to convert, so "3" becomes 3 and stoi
    // has nothing to throw on.
    result.scale = scale.empty() ? -1 : scale == "fit" ? 0 : std::stoi(scale);
    out = result;
    return kRunGame;
}
