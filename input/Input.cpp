#include "input/Input.h"

#include "platform/Platform.h"

std::int32_t KeyCount[256];
std::int32_t PadCount[kPadBitCount];
SKeyEntry KeyTable[kKeyTableSize] = {
    {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10},
    {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10},
    {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10},
    {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10}, {0, 0x2C, 0x10},
};

int PadBitIndex(std::int32_t bit) {
    for (int i = 0; i < kPadBitCount; ++i) {
        if (bit == (1 << i)) {
            return i;
        }
    }
    return -1;
}

void UpdateKeys() {
    unsigned char keys[256] = {};
    ReadKeyboard(keys);
    for (int code = 0; code < 256; ++code) {
        KeyCount[code] = keys[code] != 0 ? KeyCount[code] + 1 : 0;
    }
    // The pad is read anew for every bit, in this order.
    static const std::int32_t kOrder[kPadBitCount] = {0x8,  0x1,  0x2,  0x4,   0x10,
                                                      0x20, 0x40, 0x80, 0x100, 0x200};
    for (std::int32_t bit : kOrder) {
        const int mask = ReadJoypad(1);
        std::int32_t& count = PadCount[PadBitIndex(bit)];
        count = (mask & bit) != 0 ? count + 1 : 0;
    }
}

void UpdateKeysFrom(const unsigned char keys[256], int padMask) {
    for (int code = 0; code < 256; ++code) {
        KeyCount[code] = keys[code] != 0 ? KeyCount[code] + 1 : 0;
    }
    for (int i = 0; i < kPadBitCount; ++i) {
        PadCount[i] = (padMask & (1 << i)) != 0 ? PadCount[i] + 1 : 0;
    }
}

void UpdateKeyTable() {
    for (SKeyEntry& entry : KeyTable) {
        // A binding outside the tables counts as never down.
        const std::int32_t key = entry.key >= 0 && entry.key < 256 ? KeyCount[entry.key] : 0;
        const int padIndex = PadBitIndex(entry.pad);
        const std::int32_t pad = padIndex >= 0 ? PadCount[padIndex] : 0;
        entry.count = key > pad ? key : pad;
    }
}

void BindKey(int index, std::int32_t key, std::int32_t pad) {
    if (index < 0 || index >= kKeyTableSize) {
        return;
    }
    KeyTable[index].key = key;
    KeyTable[index].pad = pad;
}

void ResetInput() {
    for (std::int32_t& c : KeyCount) {
        c = 0;
    }
    for (std::int32_t& c : PadCount) {
        c = 0;
    }
    for (SKeyEntry& entry : KeyTable) {
        entry = {0, 0x2C, 0x10};
    }
}
