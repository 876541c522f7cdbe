// velkaronde-planner: plays the game's own data on the offscreen host, as velkaronde-replay does,
// and writes the input script of a good run along a route of maps: logo, title, every map of the
// route, the boss, the victory pause, the ending and back to the title.
//
// The parts: View (what the planner sees of a frame), Policy (how a plain player steers, and the
// candidate moves), Search (the look-ahead that picks among them) and Script (the script written).
//
//   velkaronde-planner [--help] --out SCRIPT [--prefix SCRIPT] [--route 0,1,...] [--seed N]
//                      [--pit MAP:X]... [--climb MAP:X]... [--boss MAP]
//
// The route is a list of maps; on each the player heads for the right edge, unless --pit names a
// pit to drop into there (by its x in pixels), --climb a place to climb and jump out of the top
// from, or --boss the arena. --prefix replays a script first (an earlier, partial run) and plans on
// from its end. The script so far is written to SCRIPT at every change of map, so a long run can be
// picked up again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "input/InputScript.h"
#include "tools/planner/Script.h"
#include "tools/planner/Search.h"

namespace {

std::vector<int> ParseList(const char* text) {
    std::vector<int> list;
    for (const char* p = text; *p != '\0';) {
        char* end = nullptr;
        list.push_back(static_cast<int>(std::strtol(p, &end, 10)));
        p = *end == ',' ? end + 1 : end;
        if (end == p && *p != '\0') {
            break;
        }
    }
    return list;
}

constexpr const char* kPlannerUsage =
    "usage: velkaronde-planner [--help] --out SCRIPT [--prefix SCRIPT] [--route 0,1,...]\n"
    "                          [--seed N] [--pit MAP:X]... [--climb MAP:X]... [--boss MAP]";

// Bad use: the problem and the usage, exit 2.
int BadUse(const std::string& problem) {
    std::fprintf(stderr, "velkaronde-planner: %s\n%s\n", problem.c_str(), kPlannerUsage);
    return 2;
}

// MAP:X places, as --pit and --climb give them; false on a word that is not one.
bool ParsePlaces(const std::vector<std::string>& words,
                 std::vector<std::pair<int, float>>& places) {
    for (const std::string& word : words) {
        int map = 0;
        float x = 0;
        if (std::sscanf(word.c_str(), "%d:%f", &map, &x) != 2) {
            return false;
        }
        places.push_back({map, x});
    }
    return true;
}

// The command line as given; main checks the places and the route.
struct SWords {
    std::string out;
    std::string prefixPath;
    std::string route; // empty: the main road
    std::uint64_t seed = 1;
    std::vector<std::string> pits;
    std::vector<std::string> climbs;
    int bossMap = 24;
};

constexpr int kGoOn = -1;

// Reads the command line: kGoOn, or the exit code after --help or bad use.
int ReadCommandLine(int argc, char** argv, SWords& words) {
    try {
        CLI::App app(
            "Plays the game's own data on the offscreen host and writes the input script of a\n"
            "good run along a route of maps: on each the player heads for the right edge,\n"
            "unless --pit or --climb names a place there, or --boss the arena.",
            "velkaronde-planner");
        app.add_option("--out", words.out, "The script written (at every change of map, too)")
            ->type_name("SCRIPT")
            ->required();
        app.add_option("--prefix", words.prefixPath,
                       "Replay this script first and plan on from its end")
            ->type_name("SCRIPT");
        app.add_option("--route", words.route, "The maps in order (default: the main road)")
            ->type_name("0,1,...");
        app.add_option("--seed", words.seed, "The random seed (default 1)")->type_name("N");
        app.add_option(
               "--pit", words.pits,
               "A pit to drop into: its map and x in pixels (default 13:1120; may be repeated)")
            ->type_name("MAP:X");
        app.add_option("--climb", words.climbs,
                       "A place to climb and jump out of the top from (may be repeated)")
            ->type_name("MAP:X");
        app.add_option("--boss", words.bossMap, "The boss's arena (default 24)")->type_name("MAP");
        try {
            app.parse(argc, argv);
        } catch (const CLI::CallForHelp&) {
            std::printf("%s", app.help().c_str());
            return 0;
        } catch (const CLI::ParseError& error) {
            return BadUse(error.what());
        }
        return kGoOn;
    } catch (const CLI::Error& error) { // a mistake in the options' own definitions
        return BadUse(error.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    std::vector<int> route = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 24};
    std::vector<std::pair<int, float>> pits = {{13, 35 * 32.0f}};
    int bossMap = 24;
    std::uint64_t seed = 1;
    std::vector<std::pair<int, float>> climbs;
    std::string prefixPath;
    SWords words;
    if (const int code = ReadCommandLine(argc, argv, words); code != kGoOn) {
        return code;
    }
    out = words.out;
    prefixPath = words.prefixPath;
    seed = words.seed;
    bossMap = words.bossMap;
    const std::vector<std::string>& pitWords = words.pits;
    const std::vector<std::string>& climbWords = words.climbs;
    if (!words.route.empty()) {
        route = ParseList(words.route.c_str());
    }
    if (out.empty() || route.empty()) {
        return BadUse(out.empty() ? "--out needs a file name" : "--route names no map");
    }
    if (!pitWords.empty()) {
        pits.clear();
    }
    if (!ParsePlaces(pitWords, pits) || !ParsePlaces(climbWords, climbs)) {
        return BadUse("--pit and --climb want MAP:X");
    }

    InputScript prefix;
    if (!prefixPath.empty()) {
        std::string text;
        std::string why;
        if (!ReadScriptFile(prefixPath, text, why)) {
            std::fprintf(stderr, "velkaronde-planner: cannot read %s: %s\n", prefixPath.c_str(),
                         why.c_str());
            return 2;
        }
        InputScriptError error;
        if (!prefix.Parse(text, error)) {
            std::fprintf(stderr, "%s:%d: %s\n", prefixPath.c_str(), error.line,
                         error.message.c_str());
            return 2;
        }
    }
    planner::SRoute plannedRoute;
    plannedRoute.maps = route;
    plannedRoute.pits = pits;
    plannedRoute.climbs = climbs;
    plannedRoute.bossMap = bossMap;
    const planner::SPlan plan =
        planner::Plan(plannedRoute, prefixPath.empty() ? nullptr : &prefix, seed, out);
    if (plan.exitCode != 0) {
        return plan.exitCode;
    }
    std::string routeText;
    for (int map : route) {
        routeText += (routeText.empty() ? "" : " ") + std::to_string(map);
    }
    std::string header = "# A full playthrough for velkaronde-replay --seed " +
                         std::to_string(seed) +
                         ", written by velkaronde-planner.\n# Route: " + routeText + ".\n";
    std::string command = "velkaronde-planner";
    for (int i = 1; i < argc; ++i) {
        command += std::string(" ") + argv[i];
    }
    header += "# Made with (from the folder that holds file/): " + command + "\n";
    if (plan.bossDownFrame >= 0) {
        header += "# The boss falls in frame " + std::to_string(plan.bossDownFrame) + " with " +
                  std::to_string(plan.bossDownTime) + " frames left.\n";
    }
    header += "# " + std::to_string(plan.keys.size()) + " frames in all.\n";
    if (!planner::WriteScript(out, header, plan.keys, plan.notes)) {
        std::fprintf(stderr, "velkaronde-planner: cannot write %s\n", out.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s: %zu frames, %d decisions, %s\n", out.c_str(), plan.keys.size(),
                 plan.decisions, plan.finished ? "finished" : "NOT finished");
    return plan.finished ? 0 : 1;
}
