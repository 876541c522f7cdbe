#include "platform/window/FramePacer.h"

void FramePacer::Reset() {
    running_ = false;
    deadline_ = 0;
}

std::int64_t FramePacer::NextDeadline(std::int64_t now) const {
    return running_ ? deadline_ : now;
}

void FramePacer::Presented(std::int64_t presentTime) {
    if (!running_) {
        running_ = true;
        deadline_ = presentTime + kPeriodNs;
        return;
    }
    const std::int64_t next = deadline_ + kPeriodNs;
    // Late by more than a whole frame: the next frame goes out at once (the one catch-up
    // frame), and the grid restarts from there.
    deadline_ = presentTime > next ? presentTime : next;
}
