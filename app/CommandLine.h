// The game's command line:  velkaronde [--help] [--version] [--data DIR]
// More options go into GameCommandLine and one line each in ParseGameCommandLine.
#pragma once

#include <ostream>
#include <string>

struct GameCommandLine {
    std::string dataDir; // --data DIR: the folder holding `file/`; empty to look it up
};

constexpr int kRunGame = -1;

// Reads argv (argv[0] is the program). Returns kRunGame to go on with `out` filled, or the exit
// code: 0 after --help or --version (printed to `text`), 2 for bad use (the problem and the usage
// line printed to `problems`).
int ParseGameCommandLine(int argc, const char* const* argv, GameCommandLine& out,
                         std::ostream& text, std::ostream& problems);
