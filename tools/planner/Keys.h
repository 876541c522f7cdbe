// The four keys the planner presses, as bits of one byte per frame, and the keyboard state they
// stand for in a replay script.
#pragma once

#include <cstdint>

namespace planner {

enum KeyBits : std::uint8_t { kLeft = 1, kRight = 2, kJump = 4, kShoot = 8 };

// DirectInput scan codes of the keys.
constexpr unsigned char kScanLeft = 0xCB;
constexpr unsigned char kScanRight = 0xCD;
constexpr unsigned char kScanZ = 0x2C;
constexpr unsigned char kScanX = 0x2D;

// The bits of the four keys in a 256-byte keyboard state.
inline std::uint8_t BitsOf(const unsigned char state[256]) {
    std::uint8_t bits = 0;
    bits |= state[kScanLeft] ? kLeft : 0;
    bits |= state[kScanRight] ? kRight : 0;
    bits |= state[kScanZ] ? kJump : 0;
    bits |= state[kScanX] ? kShoot : 0;
    return bits;
}

// A keyboard state with just the keys of `bits` down.
inline void KeyStateOf(std::uint8_t bits, unsigned char state[256]) {
    for (int i = 0; i < 256; ++i) {
        state[i] = 0;
    }
    state[kScanLeft] = (bits & kLeft) ? 1 : 0;
    state[kScanRight] = (bits & kRight) ? 1 : 0;
    state[kScanZ] = (bits & kJump) ? 1 : 0;
    state[kScanX] = (bits & kShoot) ? 1 : 0;
}

} // namespace planner
