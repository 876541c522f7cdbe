// velkaronde-planner: plays the game's own data on the offscreen host, as velkaronde-replay does,
// and writes the input script of a good run along a route of maps: logo, title, every map of the
// route, the boss, the victory pause, the ending and back to the title.
//
// The parts: View (what the planner sees of a frame), Policy (how a plain player steers, and the
// candidate moves), Search (the look-ahead that picks among them) and Script (the script written).
//
//   velkaronde-planner --out SCRIPT [--prefix SCRIPT] [--route 0,1,...] [--seed N]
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

int Usage() {
    std::fprintf(stderr,
                 "usage: velkaronde-planner --out SCRIPT [--prefix SCRIPT] [--route 0,1,...]\n"
                 "                          [--seed N] [--pit MAP:X]... [--climb MAP:X]...\n"
                 "                          [--boss MAP]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    std::vector<int> route = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 24};
    std::vector<std::pair<int, float>> pits = {{13, 35 * 32.0f}};
    int bossMap = 24;
    std::uint64_t seed = 1;
    bool pitsGiven = false;
    std::vector<std::pair<int, float>> climbs;
    std::string prefixPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return Usage();
        }
        const char* value = argv[++i];
        if (arg == "--out") {
            out = value;
        } else if (arg == "--prefix") {
            prefixPath = value;
        } else if (arg == "--route") {
            route = ParseList(value);
        } else if (arg == "--seed") {
            seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--boss") {
            bossMap = std::atoi(value);
        } else if (arg == "--climb") {
            int map = 0;
            float x = 0;
            if (std::sscanf(value, "%d:%f", &map, &x) != 2) {
                return Usage();
            }
            climbs.push_back({map, x});
        } else if (arg == "--pit") {
            if (!pitsGiven) {
                pits.clear();
                pitsGiven = true;
            }
            int map = 0;
            float x = 0;
            if (std::sscanf(value, "%d:%f", &map, &x) != 2) {
                return Usage();
            }
            pits.push_back({map, x});
        } else {
            return Usage();
        }
    }
    if (out.empty() || route.empty()) {
        return Usage();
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
