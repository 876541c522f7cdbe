// --play: a recorded run shown in the window, frame by frame as it was played. Any key or pad
// button stops it, and so does its end.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/GameLoop.h"
#include "input/InputScript.h"

class RunPlayback : public FrameShell {
  public:
    // Reads the run; false with the problem (naming the file) when it cannot be read.
    bool Load(const std::string& path, std::string& problem);
    // The seed the run was played with (1, as the replay tool takes, for a script without one).
    std::uint64_t Seed() const { return script_.HasSeed() ? script_.Seed() : 1; }

    void Started() override;
    Verdict Begin() override;
    void CountKeys() override;
    void AfterGame(const FrameSnapshot& snapshot, const CGameMain& game) override;
    void DrawPaused() override {}

  private:
    InputScript script_;
    std::int64_t frame_ = 0;
    std::array<unsigned char, 256> lastKeys_{};
    int lastPad_ = 0;
    bool first_ = true;
    int font_ = -1;
};
