// The game's input: the six buttons it knows, given to it once a frame as an InputFrame by
// whoever owns the input (the player's shell from the player's keys, the replay tool from its
// script, the frame loop from the devices), and how many frames in a row each has been down
// (1 = pressed this frame, non-zero = held, 0 = up).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

// In the order the trace writes their counts.
enum class Button { Left, Up, Right, Down, Jump, Shoot };
constexpr int kButtonCount = 6;

// What is down in one frame, the keyboard and joypad 1 apart: each side counts on its own and a
// button reads the longer of its two counts (a pad button going down while the key is held is
// no new press).
struct InputFrame {
    std::bitset<kButtonCount> keys;
    std::bitset<kButtonCount> pad;

    bool Key(Button button) const { return keys[static_cast<std::size_t>(button)]; }
    bool Pad(Button button) const { return pad[static_cast<std::size_t>(button)]; }
    void SetKey(Button button, bool down = true) { keys[static_cast<std::size_t>(button)] = down; }
    void SetPad(Button button, bool down = true) { pad[static_cast<std::size_t>(button)] = down; }
    bool operator==(const InputFrame& other) const {
        return keys == other.keys && pad == other.pad;
    }
    bool operator!=(const InputFrame& other) const { return !(*this == other); }
};

// The keyboard scan code (DirectInput numbering: the arrows, Z, X) and the joypad-1 bit (left
// 0x2, up 0x8, right 0x4, down 0x1, jump 0x40, shoot 0x10) each button answers to.
int ButtonScanCode(Button button);
int ButtonPadBit(Button button);

// The buttons in a raw keyboard state (256 bytes by scan code, non-zero when down) and joypad-1
// mask; other keys and bits mean nothing to the game and are left out.
InputFrame InputFrameFromState(const unsigned char keys[256], int padMask);
// The other way, as a run file records a frame: only the buttons' scan codes and bits are down.
void InputFrameToState(const InputFrame& frame, unsigned char keys[256], int& padMask);
// The platform's keyboard and joypad 1 as they are now.
InputFrame ReadInputFrame();

// How many frames in a row each button has been down, the keyboard and the pad each on its own
// and a button as the longer of the two (1 = pressed this frame, non-zero = held, 0 = up). Part
// of the game's state; a new game starts from all zeros.
struct InputCounts {
    std::array<std::int32_t, kButtonCount> keys{};
    std::array<std::int32_t, kButtonCount> pad{};
    std::array<std::int32_t, kButtonCount> counts{};

    // The game's input step, once a frame: counts what `frame` holds down.
    void Count(const InputFrame& frame);
    // How many frames in a row `button` has been down, keyboard or pad, whichever longer.
    std::int32_t Of(Button button) const { return counts[static_cast<std::size_t>(button)]; }
    std::int32_t KeyOf(Button button) const { return keys[static_cast<std::size_t>(button)]; }
    std::int32_t PadOf(Button button) const { return pad[static_cast<std::size_t>(button)]; }
    // Sets what Of reads until the next Count (tests put the game in a given frame).
    void Set(Button button, std::int32_t count) {
        counts[static_cast<std::size_t>(button)] = count;
    }
    bool operator==(const InputCounts& other) const {
        return keys == other.keys && pad == other.pad && counts == other.counts;
    }
};
