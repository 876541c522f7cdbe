// --play: reading a recorded run. It is shown through the player's shell (PlayerShell's
// playback), frame by frame as it was played.
#pragma once

#include <cstdint>
#include <string>

#include "input/InputScript.h"

// Reads and parses the run file at `path`; false with the problem, naming the file ("cannot read
// " + `what` + " " + path + ": ..." when it cannot be read, "path:line: ..." when it is no run).
bool ReadRunFile(const std::string& path, const std::string& what, InputScript& script,
                 std::string& problem);

class RunPlayback {
  public:
    // Reads the run; false with the problem (naming the file) when it cannot be read.
    bool Load(const std::string& path, std::string& problem);
    // The seed the run was played with (1, as the replay tool takes, for a script without one).
    std::uint64_t Seed() const { return script_.HasSeed() ? script_.Seed() : 1; }
    const InputScript& Script() const { return script_; }

  private:
    InputScript script_;
};
