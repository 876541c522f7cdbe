/*
 * Translates between raw device state and the six-button InputFrame, and counts how long each
 * button is held. Both directions use the same two tables, so a frame turned into raw state and
 * back is unchanged.
 */
#include "input/Input.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "platform/Platform.h"

namespace {

// Both tables follow the order of Button, whose value is the index.
constexpr std::array<int, kButtonCount> kScanCodes = {0xCB, 0xC8, 0xCD, 0xD0, 0x2C, 0x2D};
constexpr std::array<int, kButtonCount> kPadBits = {0x2, 0x8, 0x4, 0x1, 0x40, 0x10};

std::size_t At(Button button) {
    return static_cast<std::size_t>(button);
}

} // namespace

int ButtonScanCode(Button button) {
    return kScanCodes[At(button)];
}

int ButtonPadBit(Button button) {
    return kPadBits[At(button)];
}

InputFrame InputFrameFromState(const unsigned char keys[256], int padMask) {
    InputFrame frame;
    for (std::size_t b = 0; b < kButtonCount; ++b) {
        frame.keys[b] = keys[kScanCodes[b]] != 0;
        frame.pad[b] = (padMask & kPadBits[b]) != 0;
    }
    return frame;
}

void InputFrameToState(const InputFrame& frame, unsigned char keys[256], int& padMask) {
    std::memset(keys, 0, 256);
    padMask = 0;
    for (std::size_t b = 0; b < kButtonCount; ++b) {
        if (frame.keys[b]) {
            keys[kScanCodes[b]] = 1;
        }
        if (frame.pad[b]) {
            padMask |= kPadBits[b];
        }
    }
}

InputFrame ReadInputFrame() {
    unsigned char keys[256] = {};
    ReadKeyboard(keys);
    // The pad side starts empty; the loop below fills it.
    InputFrame frame = InputFrameFromState(keys, 0);
    // The pad is read anew for every bit, in this order.
    constexpr int kOrder[] = {0x8, 0x1, 0x2, 0x4, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200};
    for (const int bit : kOrder) {
        const int mask = ReadJoypad(1);
        for (std::size_t b = 0; b < kButtonCount; ++b) {
            // Bits without a button are still polled but store nothing.
            if (kPadBits[b] == bit) {
                frame.pad[b] = (mask & bit) != 0;
            }
        }
    }
    return frame;
}

void InputCounts::Count(const InputFrame& frame) {
    for (std::size_t b = 0; b < kButtonCount; ++b) {
        keys[b] = frame.keys[b] ? keys[b] + 1 : 0;
        pad[b] = frame.pad[b] ? pad[b] + 1 : 0;
        // With a key down for its sixth frame and the pad for its first, the count is 6, not a new
        // press.
        counts[b] = keys[b] > pad[b] ? keys[b] : pad[b];
    }
}
