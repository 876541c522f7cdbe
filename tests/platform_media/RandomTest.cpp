// Random: every value of 0..max and nothing else, the same numbers for the same seed, and a
// report of every call.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "MediaSupport.h"

namespace {

std::vector<int> Draw(std::uint64_t seed, int max, int count) {
    SeedRandom(seed);
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        values.push_back(Random(max));
    }
    return values;
}

TEST(RandomTest, CoversExactlyZeroToMaxEvenly) {
    SeedRandom(7);
    for (int max : {1, 2, 6, 7, 99}) {
        const int draws = 2000 * (max + 1);
        std::vector<int> counts(static_cast<std::size_t>(max) + 1, 0);
        for (int i = 0; i < draws; ++i) {
            const int value = Random(max);
            ASSERT_GE(value, 0) << max;
            ASSERT_LE(value, max) << max;
            ++counts[static_cast<std::size_t>(value)];
        }
        // 2000 expected per value; a biased or off-by-one generator lands far outside this.
        for (int value = 0; value <= max; ++value) {
            EXPECT_GT(counts[static_cast<std::size_t>(value)], 1700) << max << ":" << value;
            EXPECT_LT(counts[static_cast<std::size_t>(value)], 2300) << max << ":" << value;
        }
    }
    // The widest range, and the degenerate ones.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_GE(Random(INT_MAX), 0);
    }
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
}

TEST(RandomTest, SameSeedSameNumbers) {
    EXPECT_EQ(Draw(1, 7, 200), Draw(1, 7, 200));
    EXPECT_EQ(Draw(1234567890123ull, 1000, 200), Draw(1234567890123ull, 1000, 200));
    EXPECT_NE(Draw(1, 7, 200), Draw(2, 7, 200));
    EXPECT_NE(Draw(0, 1000, 50), Draw(1, 1000, 50));
}

TEST(RandomTest, EveryCallIsReported) {
    media_test::RecordingObserver observer;
    SetPlatformObserver(&observer);
    SeedRandom(3);
    const int a = Random(7);
    const int b = Random(1);
    const int c = Random(0);
    SetPlatformObserver(nullptr);
    Random(5); // nobody listens
    EXPECT_EQ(observer.events, (std::vector<std::string>{"random 7 " + std::to_string(a),
                                                         "random 1 " + std::to_string(b),
                                                         "random 0 " + std::to_string(c)}));
}

} // namespace
