// The game's command line (see kGameUsage). More options go into GameCommandLine and one line
// each in ParseGameCommandLine.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

constexpr const char* kGameUsage =
    "usage: velkaronde [--help] [--version] [--data DIR] [--fullscreen | --windowed]\n"
    "                  [--scale 1-4|fit] [--seed N] [--record FILE | --play FILE] [--classic]";

struct GameCommandLine {
    std::string dataDir;  // --data DIR: the folder holding `file/`; empty to look it up
    int fullscreen = -1;  // --fullscreen 1, --windowed 0, else -1 (the settings decide)
    int scale = -1;       // --scale: 1 to 4, 0 for "fit"; -1 when not given
    bool hasSeed = false; // --seed N
    std::uint64_t seed = 0;
    std::string recordPath; // --record FILE
    std::string playPath;   // --play FILE
    bool classic = false;   // --classic: no file read or written, no overlay
};

constexpr int kRunGame = -1;

// Reads argv (argv[0] is the program). Returns kRunGame to go on with `out` filled, or the exit
// code: 0 after --help or --version (printed to `text`), 2 for bad use (the problem and the usage
// line printed to `problems`).
int ParseGameCommandLine(int argc, const char* const* argv, GameCommandLine& out,
                         std::ostream& text, std::ostream& problems);
