// The replay tool's command line:
//   velkaronde-replay [--input FILE] [--frames N] [--trace FILE|-] [--trace-draws]
//                     [--seed N] [--screenshot FRAME:PATH.png]...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReplayScreenshot {
    int frame = 0;
    std::string path;
};

struct ReplayArgs {
    std::string inputPath; // empty: nothing is ever down
    int frames = 600;
    std::string tracePath; // empty: no trace; "-": standard output
    bool traceDraws = false;
    std::uint64_t seed = 1;
    std::vector<ReplayScreenshot> screenshots; // in command-line order
};

// Reads args (without the program name). On a problem returns false with one line naming it in
// `error`.
bool ParseReplayArgs(const std::vector<std::string>& args, ReplayArgs& out, std::string& error);
