// The replay tool's command line:
//   velkaronde-replay [--input FILE] [--frames N] [--trace FILE|-] [--trace-draws]
//                     [--seed N] [--screenshot FRAME:PATH.png]... [--shell]
// --shell runs the frames through the player's shell with its default settings (reading and
// writing no file of the player's), so the pictures show its overlays; the game's frames, and so
// the trace, are the same either way.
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
    bool framesGiven = false; // without --frames, a recorded run plays to its end
    std::string tracePath;    // empty: no trace; "-": standard output
    bool traceDraws = false;
    bool shell = false;
    std::uint64_t seed = 1;
    bool seedGiven = false;                    // without --seed, a recorded run's own seed holds
    std::vector<ReplayScreenshot> screenshots; // in command-line order
};

// Reads args (without the program name). On a problem returns false with one line naming it in
// `error`.
bool ParseReplayArgs(const std::vector<std::string>& args, ReplayArgs& out, std::string& error);
