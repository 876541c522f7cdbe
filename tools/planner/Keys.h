// The four keys the planner presses, as bits of one byte per frame, and what the game sees down
// for them.
#pragma once

#include <cstdint>

#include "input/Input.h"

namespace planner {

enum KeyBits : std::uint8_t { kLeft = 1, kRight = 2, kJump = 4, kShoot = 8 };

// The planner's keys among what the game sees down on the keyboard.
inline std::uint8_t BitsOf(const InputFrame& frame) {
    std::uint8_t bits = 0;
    bits |= frame.Key(Button::Left) ? kLeft : 0;
    bits |= frame.Key(Button::Right) ? kRight : 0;
    bits |= frame.Key(Button::Jump) ? kJump : 0;
    bits |= frame.Key(Button::Shoot) ? kShoot : 0;
    return bits;
}

// What the game sees with just the keys of `bits` down.
inline InputFrame FrameOf(std::uint8_t bits) {
    InputFrame frame;
    frame.SetKey(Button::Left, (bits & kLeft) != 0);
    frame.SetKey(Button::Right, (bits & kRight) != 0);
    frame.SetKey(Button::Jump, (bits & kJump) != 0);
    frame.SetKey(Button::Shoot, (bits & kShoot) != 0);
    return frame;
}

} // namespace planner
