// Holds the frame loop to 60 frames a second. Pure arithmetic on a nanosecond clock: the caller
// asks when the next frame is due, waits until then, reads its input, draws and presents it at
// once, and reports when it went out. The deadlines are when frames start, so a frame's input is
// read as late as the rate allows.
#pragma once

#include <cstdint>

class FramePacer {
  public:
    // 1/60 s rounded to the nanosecond; the rounding costs 20 ns an hour.
    static constexpr std::int64_t kPeriodNs = 16666667;

    // Forget the rhythm: the next frame goes out at once.
    void Reset();
    // When the next frame should start. The first frame after Reset starts at `now`.
    // May lie in the past (the frame is late): start at once then.
    std::int64_t NextDeadline(std::int64_t now) const;
    // The frame went out at `presentTime`. Frames keep to a fixed grid of deadlines, so sleeping
    // a little too long never drifts the rate. After a stall longer than a frame (the frame went
    // out after the next one was due) the grid moves to the present time: exactly one frame
    // follows at once, and never a burst of them.
    void Presented(std::int64_t presentTime);

  private:
    bool running_ = false;
    std::int64_t deadline_ = 0; // of the next frame
};
