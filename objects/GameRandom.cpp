#include "objects/GameRandom.h"

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t Next(std::array<std::uint64_t, 4>& s) {
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

} // namespace

void GameRandom::Seed(std::uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so the state is never all zero.
    for (std::uint64_t& word : words) {
        word = SplitMix64(seed);
    }
}

int GameRandom::Roll(int max) {
    if (max <= 0) {
        return 0;
    }
    // Reject the lowest (2^64 mod range) values so that every result is equally likely.
    const std::uint64_t range = static_cast<std::uint64_t>(max) + 1;
    const std::uint64_t threshold = (0 - range) % range;
    std::uint64_t x = Next(words);
    while (x < threshold) {
        x = Next(words);
    }
    return static_cast<int>(x % range);
}
