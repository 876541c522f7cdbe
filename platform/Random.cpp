// Random numbers: one xoshiro256** generator of our own, seeded through splitmix64, so the same
// seed gives the same numbers on every machine and with every standard library.
#include <cstdint>

#include "platform/Observer.h"
#include "platform/PlatformInternal.h"

namespace {

std::uint64_t gState[4];

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t Next() {
    const std::uint64_t result = Rotl(gState[1] * 5, 7) * 9;
    const std::uint64_t t = gState[1] << 17;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = Rotl(gState[3], 45);
    return result;
}

struct DefaultSeed {
    DefaultSeed() { SeedRandom(0); }
} gDefaultSeed;

} // namespace

void SeedRandom(std::uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so the state is never all zero.
    for (std::uint64_t& word : gState) {
        word = SplitMix64(seed);
    }
}

int Random(int max) {
    int result = 0;
    if (max > 0) {
        // Reject the lowest (2^64 mod range) values so that every result is equally likely.
        const std::uint64_t range = static_cast<std::uint64_t>(max) + 1;
        const std::uint64_t threshold = (0 - range) % range;
        std::uint64_t x = Next();
        while (x < threshold) {
            x = Next();
        }
        result = static_cast<int>(x % range);
    }
    if (PlatformObserver* observer = platform_internal::Observer()) {
        observer->OnRandom(max, result);
    }
    return result;
}
