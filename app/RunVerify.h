// Checking a run file: the run played again on the offscreen host without the shell, counted by
// the same RunTally the best times are kept by. velkaronde-replay --verify prints the verdict.
#pragma once

#include <cstdint>
#include <string>

#include "input/InputScript.h"

struct RunVerdict {
    bool finished = false; // the boss fell (never for a practice run)
    // At the best finish in the file (as the records would keep it); without one, in the last
    // frame of play.
    int timeLeft = 0;
    int maps = 0;
    std::int64_t frames = 0; // frames played: the whole file
    std::uint64_t seed = 1;  // the run's header's, else 1
    bool practice = false;
};

// Plays every frame of `script` with its seed (1 when it has no header); `dataDir` as in
// GameRunOptions. A practice run (InputScript::Practice) never verifies as finished. The game's
// exit code: 0 when the run played to its end, 1 when the data stopped it, -1 when the platform
// could not start.
int VerifyRun(const InputScript& script, const std::string& dataDir, RunVerdict* verdict);

// {"finished": true, "time_left_frames": 8865, "maps": 15, "frames": 8317, "seed": 1}
std::string VerdictJson(const RunVerdict& verdict);
