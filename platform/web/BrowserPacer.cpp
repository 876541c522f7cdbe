#include "platform/web/BrowserPacer.h"

int BrowserPacer::FramesDue(std::int64_t now) {
    if (!running_) {
        running_ = true;
        deadline_ = now + kPeriodNs;
        return 1;
    }
    if (now < deadline_ - kEarlyNs) {
        return 0;
    }
    deadline_ += kPeriodNs;
    if (now < deadline_ - kEarlyNs) {
        return 1;
    }
    // A whole frame late: that one is run as well, the one catch-up frame.
    deadline_ += kPeriodNs;
    if (now >= deadline_ - kEarlyNs) {
        deadline_ = now + kPeriodNs; // further behind than that: a stall, not a slow frame
    }
    return 2;
}
