#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "app/Version.h"

int ParseGameCommandLine(int argc, const char* const* argv, GameCommandLine& out,
                         std::ostream& text, std::ostream& problems) {
    CLI::App app("Velkaronde " VELK_VERSION ": a 2D side-scrolling action game.\n"
                 "Keys: arrows walk, Z jumps, X shoots, Esc or P pauses, M mutes the music,\n"
                 "F11 or Alt+Enter toggles fullscreen, F12 saves a screenshot.",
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
    app.add_option("--seed", result.seed,
                   "The random seed (default: from the clock; a recorded run keeps it)")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber);
    auto* record = app.add_option("--record", result.recordPath,
                                  "Record the run to FILE (the replay tool's input script)")
                       ->type_name("FILE");
    app.add_option("--play", result.playPath, "Show a recorded run; Esc stops it")
        ->type_name("FILE")
        ->excludes(record);
    app.add_flag("--classic", result.classic,
                 "Exactly the game: no settings, records or runs read or written, no overlay")
        ->excludes(record);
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
    result.fullscreen = fullscreen ? 1 : windowed ? 0 : -1;
    result.scale = scale.empty() ? -1 : scale == "fit" ? 0 : std::stoi(scale);
    result.hasSeed = app.count("--seed") > 0;
    out = result;
    return kRunGame;
}
