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
    "                         [--shell] [--rewind-check N] [--twin FILE]\n"
    "       velkaronde-replay --verify RUN... [--max-frames N]\n";

// The tool's exit codes.
constexpr int kReplayDone = 0;      // every run played to its end (or --verify's cap)
constexpr int kReplayDataError = 1; // the game's data stops the game
constexpr int kReplayBadFile = 2;   // a file cannot be read or written, or is no run
constexpr int kReplayBadUse = 64;   // the command line is wrong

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
    // --verify RUN...: each run played to its end without a picture, and one JSON line said of
    // it (app/runs/RunVerify.h); no option but --max-frames goes with it.
    std::vector<std::string> verifyPaths;
    // --max-frames N: a run is played no further than N frames; 0 when not given (the judge's
    // own cap then holds).
    std::int64_t maxFrames = 0;
};

// Reads args (without the program name). On a problem returns false with one line naming it in
// `error`.
// With --frames, or without --input (600 frames then), the screenshots' frames are checked here;
// otherwise CheckScreenshotFrames checks them once the run's length is known.
bool ParseReplayArgs(const std::vector<std::string>& args, ReplayArgs& out, std::string& error);

// False, naming the first, when a screenshot's frame is past the frames played.
bool CheckScreenshotFrames(const ReplayArgs& args, std::string& error);
