// The replay tool's command line (ReplayHelp). --shell runs the frames through the player's
// shell with its default settings (reading and writing no file of the player's), so the pictures
// show its overlays; the game's frames, and so the trace, are the same either way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The synopsis that opens the help.
constexpr const char* kReplayUsage =
    "usage: velkaronde-replay [--help] [--input FILE] [--frames N] [--trace FILE|-]\n"
    "                         [--trace-draws] [--seed N] [--screenshot FRAME:PATH.png]...\n"
    "                         [--shell]\n"
    "       velkaronde-replay --verify RUN\n";

// The usage, what the tool does and every option (--help).
std::string ReplayHelp();

struct ReplayScreenshot {
    int frame = 0;
    std::string path;
};

struct ReplayArgs {
    std::string inputPath; // empty: nothing is ever down
    int frames = 600;
    bool framesGiven = false;   // without --frames, a recorded run plays to its end
    bool framesFromRun = false; // set by the tool when `frames` is the run's own length
    std::string tracePath;      // empty: no trace; "-": standard output
    bool traceDraws = false;
    bool shell = false;
    std::uint64_t seed = 1;
    bool seedGiven = false;                    // without --seed, a recorded run's own seed holds
    std::vector<ReplayScreenshot> screenshots; // in command-line order
    // Every this many frames the game's state is saved as bytes, played on for half as many
    // frames and restored before the frame runs; 0: never.
    int rewindEvery = 0;
    std::string twinPath; // a second game in lockstep with this script; empty: none
    bool help = false;    // --help: the usage, and nothing else
    // --verify RUN: the run played to its end without a picture, and one JSON line said of it
    // (app/RunVerify.h); no other option goes with it.
    std::string verifyPath;
};

// Reads args (without the program name). On a problem returns false with one line naming it in
// `error`.
// With --frames, or without --input (600 frames then), the screenshots' frames are checked here;
// otherwise CheckScreenshotFrames checks them once the run's length is known.
bool ParseReplayArgs(const std::vector<std::string>& args, ReplayArgs& out, std::string& error);

// False, naming the first, when a screenshot's frame is past the frames played.
bool CheckScreenshotFrames(const ReplayArgs& args, std::string& error);
