// A run as the best times count it, from the frames' snapshots: the maps of its route with the
// frames of play spent on each, and the play time left when the boss fell. The player's shell
// keeps its best times by it, and the replay tool's --verify checks a run file by it, so both
// count the same frames the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/FrameSnapshot.h"
#include "shell/Records.h"

class RunTally {
  public:
    // After each frame the game ran. True in the frame the boss fell.
    bool Take(const FrameSnapshot& snapshot);
    // The last frame taken began a run (the first frame of play after the title).
    bool JustBegan() const { return justBegan_; }
    // Forgets the run (a Restart); the next frame of play begins a new one.
    void Reset() { *this = RunTally(); }

    // The boss fell in this run.
    bool Finished() const { return finished_; }
    // Frames on the play clock when the boss fell; before that, in the last frame of play
    // (0 once the clock has run out, and before play).
    int TimeLeft() const { return timeLeft_; }
    // The maps the route has shown so far, each counted once.
    int Maps() const { return static_cast<int>(splits_.size()); }
    // Frames of play on each map of the route, in the order the run first reached them; a map
    // walked into again adds to its own.
    const std::vector<shell::Split>& Splits() const { return splits_; }
    // The map of the last frame of play; -1 before play.
    int CurrentMap() const { return lastMap_; }
    // The last frame was one of play (not the title, the pause after the boss, the ending).
    bool InPlay() const { return lastPhase_ == GamePhase::Play; }

  private:
    GamePhase lastPhase_ = GamePhase::Title;
    int lastMap_ = -1;
    std::size_t current_ = 0; // the current map's split
    std::vector<shell::Split> splits_;
    bool finished_ = false;
    int timeLeft_ = 0;
    bool justBegan_ = false;
};
