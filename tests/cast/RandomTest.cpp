// The game's random numbers: every value of 0..max and nothing else, the same numbers for the
// same seed, every roll told to the runner, and a copied state rolling what the original rolls.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "objects/GameRandom.h"
#include "objects/GameState.h"

namespace {

std::vector<int> Draw(std::uint64_t seed, int max, int count) {
    GameRandom random;
    random.Seed(seed);
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        values.push_back(random.Roll(max));
    }
    return values;
}

TEST(RandomTest, CoversExactlyZeroToMaxEvenly) {
    GameRandom random;
    random.Seed(7);
    auto Random = [&random](int max) { return random.Roll(max); };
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

TEST(RandomTest, EveryRollIsToldInOrderAndACopyRollsTheSame) {
    GameState state;
    state.random.Seed(3);
    const int a = state.Random(7);
    const int b = state.Random(1);
    const int c = state.Random(0);
    ASSERT_EQ(state.events.rolls.size(), 3u);
    EXPECT_EQ(state.events.rolls[0].max, 7);
    EXPECT_EQ(state.events.rolls[0].result, a);
    EXPECT_EQ(state.events.rolls[1].max, 1);
    EXPECT_EQ(state.events.rolls[1].result, b);
    EXPECT_EQ(state.events.rolls[2].max, 0);
    EXPECT_EQ(state.events.rolls[2].result, c);

    const GameState copy = state;
    GameState other = copy;
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(state.Random(1000), other.Random(1000)) << i;
    }
}

} // namespace
