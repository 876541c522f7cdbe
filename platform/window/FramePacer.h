// Holds the frame loop to 60 frames a second. Pure arithmetic on a nanosecond clock: the caller
// asks when the next frame may go out, waits until then, presents, and reports when it did.
#pragma once

#include <cstdint>

class FramePacer {
  public:
    // 1/60 s rounded to the nanosecond; the rounding costs 20 ns an hour.
    static constexpr std::int64_t kPeriodNs = 16666667;

    // Forget the rhythm: the next frame goes out at once.
    void Reset();
    // When the next frame should be presented. The first frame after Reset goes out at `now`.
    // May lie in the past (the frame is late): present at once then.
    std::int64_t NextDeadline(std::int64_t now) const;
    // The frame went out at `presentTime`. Frames keep to a fixed grid of deadlines, so sleeping
    // a little too long never drifts the rate. After a stall longer than a frame the grid moves
    // to the present time: exactly one frame follows at once, and never a burst of them.
    void Presented(std::int64_t presentTime);

  private:
    bool running_ = false;
    std::int64_t deadline_ = 0; // of the next frame
};
