// Holds the game to 60 frames a second when the browser, not the game, decides when to call: the
// page is called once per display refresh (60, 120, 144 Hz or anything else, and not at all while
// the tab is hidden), and each call runs as many game frames as are due. Pure arithmetic on a
// nanosecond clock, like the window host's FramePacer.
#pragma once

#include <cstdint>

class BrowserPacer {
  public:
    static constexpr std::int64_t kPeriodNs = 16666667; // 1/60 s
    // A call this close before a frame's time runs it: display refreshes are not exactly on the
    // game's grid, and a refresh a hair early must not leave the frame to the next one.
    static constexpr std::int64_t kEarlyNs = kPeriodNs / 4;

    // Forget the rhythm: the next call runs a frame at once.
    void Reset() { running_ = false; }

    // How many game frames to run in a call at `now`: 0, 1, or 2 when a whole frame was missed.
    // Frames keep to a fixed grid, so the count averages exactly 60 a second at any display rate.
    // After a longer stall (a hidden tab) the grid restarts from `now`: two frames, never a burst.
    int FramesDue(std::int64_t now);

  private:
    bool running_ = false;
    std::int64_t deadline_ = 0; // of the next frame
};
