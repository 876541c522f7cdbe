// The key counting rules of the input state, driven through the offscreen host's scripted input,
// and the keyboard table behind the window host.
#include <map>
#include <set>

#include "TestSupport.h"
#include "input/Input.h"
#include "platform/tools/PlatformProbe.h"

namespace {

constexpr int kLeft = 0xCB, kRight = 0xCD, kUp = 0xC8, kDown = 0xD0, kZ = 0x2C, kX = 0x2D;

class InputTest : public testsupport::OffscreenTest {
  protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        ResetInput();
        // The bindings the game makes at start-up.
        BindKey(0, kLeft, 0x2);
        BindKey(2, kRight, 0x4);
        BindKey(1, kUp, 0x8);
        BindKey(3, kDown, 0x1);
        BindKey(4, kZ, 0x40);
        BindKey(5, kX, 0x10);
    }
    void TearDown() override {
        ResetInput();
        OffscreenTest::TearDown();
    }

    // One frame with these keys and this pad mask down.
    void Frame(std::initializer_list<int> keys, int pad = 0) {
        unsigned char down[256] = {};
        for (int key : keys) {
            down[key] = 0x80;
        }
        SetScriptedInput(down, pad);
        UpdateKeys();
        UpdateKeyTable();
    }
};

TEST_F(InputTest, PressHoldAndRelease) {
    // A key already down in the first frame reads 1 there.
    Frame({kZ});
    EXPECT_EQ(KeyTable[4].count, 1);
    Frame({kZ});
    Frame({kZ});
    EXPECT_EQ(KeyTable[4].count, 3);
    Frame({});
    EXPECT_EQ(KeyTable[4].count, 0) << "the first frame after the release";
    Frame({kZ, kX});
    EXPECT_EQ(KeyTable[4].count, 1) << "pressed again";
    EXPECT_EQ(KeyTable[5].count, 1);
    EXPECT_EQ(KeyTable[0].count, 0);
    EXPECT_EQ(KeyCount[kX], 1);
}

TEST_F(InputTest, AnEntryTakesTheLargerOfKeyAndPadCounts) {
    Frame({kLeft});
    Frame({kLeft});
    Frame({kLeft}, 0x2);
    EXPECT_EQ(KeyTable[0].count, 3) << "the pad going down later does not read as a press";
    Frame({}, 0x2);
    EXPECT_EQ(KeyTable[0].count, 2) << "the pad's own count takes over";
    Frame({}, 0);
    EXPECT_EQ(KeyTable[0].count, 0);

    Frame({kRight}, 0x4);
    EXPECT_EQ(KeyTable[2].count, 1) << "both in the same frame: one press";
    Frame({kRight}, 0x4);
    EXPECT_EQ(KeyTable[2].count, 2);
}

TEST_F(InputTest, PadBitsDriveTheirEntries) {
    const std::map<int, int> entryOfBit = {{0x2, 0}, {0x8, 1},  {0x4, 2},
                                           {0x1, 3}, {0x40, 4}, {0x10, 5}};
    for (const auto& [bit, entry] : entryOfBit) {
        SCOPED_TRACE(bit);
        Frame({}, bit);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(KeyTable[i].count, i == entry ? 1 : 0) << "entry " << i;
        }
        Frame({}, 0);
    }
    Frame({}, 0x20 | 0x80 | 0x100 | 0x200);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(KeyTable[i].count, 0) << "buttons nobody is bound to";
    }
    EXPECT_EQ(PadCount[PadBitIndex(0x200)], 1);
    EXPECT_EQ(ReadJoypad(2), 0) << "only joypad 1 exists";
}

TEST_F(InputTest, EntriesSixToNineteenFollowZAndButton0x10) {
    Frame({}, 0x10);
    Frame({kZ}, 0x10);
    for (int i = 6; i < kKeyTableSize; ++i) {
        EXPECT_EQ(KeyTable[i].count, 2) << i;
    }
    EXPECT_EQ(KeyTable[4].count, 1) << "Z itself was pressed in the second frame";
    Frame({kZ});
    for (int i = 6; i < kKeyTableSize; ++i) {
        EXPECT_EQ(KeyTable[i].count, 2) << i;
    }
}

TEST_F(InputTest, ScriptedInputIsWhatTheDevicesReport) {
    unsigned char keys[256] = {};
    keys[0x01] = 1;
    keys[0xFF] = 0x80;
    SetScriptedInput(keys, 0x3FF);
    unsigned char read[256];
    ReadKeyboard(read);
    EXPECT_EQ(read[0x01], 1);
    EXPECT_EQ(read[0xFF], 0x80);
    EXPECT_EQ(read[kZ], 0);
    EXPECT_EQ(ReadJoypad(1), 0x3FF);
    EndPlatform();
    ASSERT_EQ(StartPlatform(), 0);
    ReadKeyboard(read);
    EXPECT_EQ(read[0x01], 0) << "a new start begins with nothing down";
    EXPECT_EQ(ReadJoypad(1), 0);
}

TEST(KeyboardTable, EveryKeyHasItsOwnScanCode) {
    // SDL scancodes are USB usage numbers: 4..29 A..Z, 30..39 1..0, 58..69 F1..F12,
    // 79 right, 80 left, 81 down, 82 up.
    const std::map<int, int> gameKeys = {{80, kLeft}, {79, kRight}, {82, kUp},  {81, kDown},
                                         {29, kZ},    {27, kX},     {4, 0x1E},  {30, 0x02},
                                         {39, 0x0B},  {58, 0x3B},   {68, 0x57}, {69, 0x58},
                                         {40, 0x1C},  {41, 0x01},   {44, 0x39}};
    for (const auto& [usage, code] : gameKeys) {
        EXPECT_EQ(platform_probe::DirectInputScanCode(usage), code) << "usage " << usage;
    }
    std::set<int> seen;
    int mapped = 0;
    for (int usage = 0; usage < 512; ++usage) {
        const int code = platform_probe::DirectInputScanCode(usage);
        if (code != 0) {
            ++mapped;
            EXPECT_TRUE(seen.insert(code).second) << "scan code " << code << " given twice";
        }
    }
    for (int usage = 4; usage <= 69; usage = usage == 39 ? 58 : usage + 1) {
        EXPECT_NE(platform_probe::DirectInputScanCode(usage), 0) << "usage " << usage;
    }
    EXPECT_GE(mapped, 100);
    EXPECT_EQ(platform_probe::DirectInputScanCode(-1), 0);
    EXPECT_EQ(platform_probe::DirectInputScanCode(100000), 0);
}

} // namespace
