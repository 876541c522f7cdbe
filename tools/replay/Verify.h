// --verify on one run file: read, parsed, its version checked, judged, and said in one JSON line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/runs/RunVerify.h"

struct VerifiedFile {
    int exitCode = 0;               // as the tool's (kReplayDone, kReplayBadFile)
    std::string line;               // the JSON line, without its line end
    std::vector<std::string> notes; // for standard error: a problem, a practice run, a cut
};

// {"run": "a.txt", "version": "0.1", "finished": true, "time_left_frames": 8865, "maps": 15,
//  "frames": 8317, "seed": 1, "attempts": 1, "attempt": 1, "cut": false, "max_frames": 432000}
// and for a file that is no run: {"run": "a.txt", "error": "a.txt:2: unknown word ..."}.
// `version` is the tool's own: a run of a newer one is refused.
VerifiedFile VerifyRunFile(const RunJudge& judge, const std::string& path, std::int64_t maxFrames,
                           const std::string& version);
