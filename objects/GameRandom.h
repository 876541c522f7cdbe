// The game's random numbers: a xoshiro256** generator of our own, seeded through splitmix64, so
// the same seed gives the same numbers on every machine and with every standard library. A plain
// value: it is saved, restored and copied with the rest of the game's state.
#pragma once

#include <array>
#include <cstdint>

class GameRandom {
  public:
    GameRandom() { Seed(0); }
    void Seed(std::uint64_t seed);
    // Uniform on 0..max; 0 for a max below 1 (without using a number).
    int Roll(int max);

    std::array<std::uint64_t, 4> words{};

    bool operator==(const GameRandom& other) const { return words == other.words; }
};
