// Per-frame input snapshot: how many frames in a row each key and joypad button has been down,
// and the 20 bound entries the game reads (count 1 = pressed this frame, non-zero = held).
#pragma once

#include <cstdint>

struct SKeyEntry {
    std::int32_t count;
    std::int32_t key; // keyboard scan code
    std::int32_t pad; // joypad button bit
};

constexpr int kKeyTableSize = 20;
constexpr int kPadBitCount = 10;

extern std::int32_t KeyCount[256];
extern std::int32_t PadCount[kPadBitCount]; // indexed by PadBitIndex(bit)
extern SKeyEntry KeyTable[kKeyTableSize];

// Index of a joypad bit (0x1 .. 0x200) in PadCount, or -1 for anything else.
int PadBitIndex(std::int32_t bit);

void UpdateKeys();
// The same from a keyboard and joypad-1 state the caller has read (and perhaps translated).
void UpdateKeysFrom(const unsigned char keys[256], int padMask);
void UpdateKeyTable();
void BindKey(int index, std::int32_t key, std::int32_t pad);
// Back to the state before the first frame (tests, and a fresh replay).
void ResetInput();
