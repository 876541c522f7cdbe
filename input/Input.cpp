#include "input/Input.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "platform/Platform.h"

namespace {

constexpr std::array<int, kButtonCount> kScanCodes = {0xCB, 0xC8, 0xCD, 0xD0, 0x2C, 0x2D};
constexpr std::array<int, kButtonCount> kPadBits = {0x2, 0x8, 0x4, 0x1, 0x40, 0x10};

std::array<std::int32_t, kButtonCount> gKeyCounts{};
std::array<std::int32_t, kButtonCount> gPadCounts{};
std::array<std::int32_t, kButtonCount> gCounts{};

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
    InputFrame frame = InputFrameFromState(keys, 0);
    // The pad is read anew for every bit, in this order.
    static const int kOrder[] = {0x8, 0x1, 0x2, 0x4, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200};
    for (const int bit : kOrder) {
        const int mask = ReadJoypad(1);
        for (std::size_t b = 0; b < kButtonCount; ++b) {
            if (kPadBits[b] == bit) {
                frame.pad[b] = (mask & bit) != 0;
            }
        }
    }
    return frame;
}

void CountInput(const InputFrame& frame) {
    for (std::size_t b = 0; b < kButtonCount; ++b) {
        gKeyCounts[b] = frame.keys[b] ? gKeyCounts[b] + 1 : 0;
        gPadCounts[b] = frame.pad[b] ? gPadCounts[b] + 1 : 0;
        gCounts[b] = gKeyCounts[b] > gPadCounts[b] ? gKeyCounts[b] : gPadCounts[b];
    }
}

std::int32_t ButtonCount(Button button) {
    return gCounts[At(button)];
}

std::int32_t ButtonKeyCount(Button button) {
    return gKeyCounts[At(button)];
}

std::int32_t ButtonPadCount(Button button) {
    return gPadCounts[At(button)];
}

void SetButtonCount(Button button, std::int32_t count) {
    gCounts[At(button)] = count;
}

void ResetInput() {
    gKeyCounts.fill(0);
    gPadCounts.fill(0);
    gCounts.fill(0);
}
