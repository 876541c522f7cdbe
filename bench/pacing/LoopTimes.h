// What one measured loop records: when each frame was presented, and the CPU time it used.
#pragma once

#include <cstdint>
#include <vector>

struct LoopTimes {
    std::int64_t firstPresentNs = 0;     // CLOCK_MONOTONIC, comparable across processes
    std::vector<std::int64_t> presentNs; // after the first frame, one per frame
    double cpuSeconds = 0.0;             // user + system over the frames after the first
    double wallSeconds = 0.0;
    bool ok = false;
};

std::int64_t MonotonicNs();
double CpuSecondsUsed(); // user + system of the whole process so far

// A plain SDL program: window, renderer with vsync (or SDL_Delay when vsync is not given),
// a few rectangles a frame.
LoopTimes RunBareLoop(int frames);

// The window scaled `scale` times, measured over `frames` frames after `warmUp` (ScaledRun.cpp):
// the game playing the kept full playthrough, and a loop that uploads and copies one 640 x 480
// texture a frame. Both held to 60 frames a second.
LoopTimes RunScaledGame(int warmUp, int frames, int scale);
LoopTimes RunScaledBareLoop(int warmUp, int frames, int scale);
