// The web host's pacer, on simulated browser calls: the game keeps 60 frames a second whatever
// the display's rate, never stutters on a 60 Hz display whose calls jitter, and after a stall
// runs one frame to catch up and no more.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/web/BrowserPacer.h"

namespace {

constexpr std::int64_t P = BrowserPacer::kPeriodNs;
constexpr std::int64_t kSecond = 1000000000;

// The frames run at each call, the browser calling every `intervalNs` (plus `jitter(i)`) for
// `seconds`.
template <typename Jitter> std::vector<int> Calls(double intervalNs, int seconds, Jitter jitter) {
    BrowserPacer pacer;
    std::vector<int> due;
    const std::int64_t start = 5 * kSecond;
    for (int i = 0;; ++i) {
        const std::int64_t now = start + static_cast<std::int64_t>(i * intervalNs) + jitter(i);
        if (now - start >= seconds * kSecond) {
            return due;
        }
        due.push_back(pacer.FramesDue(now));
    }
}

int Sum(const std::vector<int>& due) {
    int sum = 0;
    for (int d : due) {
        sum += d;
    }
    return sum;
}

TEST(BrowserPacer, SixtyFramesASecondAtAnyDisplayRate) {
    for (const double hz : {60.0, 59.94, 61.0, 75.0, 120.0, 144.0, 165.0, 240.0}) {
        SCOPED_TRACE(hz);
        const std::vector<int> due = Calls(1e9 / hz, 10, [](int) { return 0; });
        EXPECT_NEAR(Sum(due), 600, 1);
        for (int d : due) {
            ASSERT_LE(d, 2);
        }
    }
}

TEST(BrowserPacer, OneFrameACallAtSixtyHertzDespiteJitter) {
    // Calls up to 3 ms early or late, in a fixed pseudo-random pattern.
    const std::vector<int> due =
        Calls(1e9 / 60.0, 10, [](int i) { return ((i * 7919) % 7 - 3) * 1000000LL; });
    for (std::size_t i = 0; i < due.size(); ++i) {
        ASSERT_EQ(due[i], 1) << "call " << i;
    }
}

TEST(BrowserPacer, AStallCatchesUpOneFrameAndNoMore) {
    BrowserPacer pacer;
    std::int64_t now = kSecond;
    for (int i = 0; i < 10; ++i, now += P) {
        ASSERT_EQ(pacer.FramesDue(now), 1);
    }
    now += kSecond; // a hidden tab: no calls for a second
    EXPECT_EQ(pacer.FramesDue(now), 2);
    // Then one a call again, on a grid starting from the stall's end.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(pacer.FramesDue(now + i * P), 1) << i;
    }
}

TEST(BrowserPacer, ACallBeforeTheFrameIsDueRunsNone) {
    BrowserPacer pacer;
    EXPECT_EQ(pacer.FramesDue(kSecond), 1) << "the first call runs a frame at once";
    EXPECT_EQ(pacer.FramesDue(kSecond + P / 2), 0);
    EXPECT_EQ(pacer.FramesDue(kSecond + P), 1);
    pacer.Reset();
    EXPECT_EQ(pacer.FramesDue(kSecond + P + 1000), 1) << "after a reset, at once again";
}

} // namespace
