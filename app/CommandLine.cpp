#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "app/Version.h"

namespace {

constexpr const char* kUsage = "usage: velkaronde [--help] [--version] [--data DIR]";

} // namespace

int ParseGameCommandLine(int argc, const char* const* argv, GameCommandLine& out,
                         std::ostream& text, std::ostream& problems) {
    CLI::App app("Velkaronde " VELK_VERSION ": a 2D side-scrolling action game.\n"
                 "Keys: arrows walk, Z jumps, X shoots, F11 or Alt+Enter toggles fullscreen.",
                 "velkaronde");
    app.set_version_flag("--version", "velkaronde " VELK_VERSION);
    GameCommandLine result;
    app.add_option("--data", result.dataDir,
                   "The folder holding the game's file/ folder (default: the working directory,\n"
                   "the program's folder, the installed data, then XDG_DATA_DIRS)")
        ->type_name("DIR");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        text << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        text << "velkaronde " VELK_VERSION "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        problems << "velkaronde: " << error.what() << "\n" << kUsage << "\n";
        return 2;
    }
    if (result.dataDir.empty() && app.count("--data") > 0) {
        problems << "velkaronde: --data needs a folder\n" << kUsage << "\n";
        return 2;
    }
    out = result;
    return kRunGame;
}
