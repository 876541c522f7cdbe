// The key counting rules of the game's input, driven through the offscreen host's scripted input,
// the buttons a raw keyboard and pad state hold, and the keyboard table behind the window host.
#include <array>
#include <bitset>
#include <cstring>
#include <map>
#include <set>

#include "TestSupport.h"
#include "input/Input.h"
#include "platform/tools/PlatformProbe.h"

namespace {

// Each scripted frame takes one path: a 256-byte key array and a pad mask go in through
// SetScriptedInput, ReadInputFrame turns them into an InputFrame, and InputCounts updates its
// per-button counts from it. The fixture keeps those counts from one Frame call to the next, so
// the order of calls within a test is what the expectations measure. The tests outside the fixture
// skip counting and check the conversions between raw state and InputFrame, and the table from
// usage numbers to scan codes. The constants here are indexes into the key array.
constexpr int kLeft = 0xCB, kRight = 0xCD, kUp = 0xC8, kDown = 0xD0, kZ = 0x2C, kX = 0x2D;

class InputTest : public testsupport::OffscreenTest {
  protected:
    // One frame with these keys and this pad mask down, read from the devices as the frame loop
    // reads them when nothing else owns the input.
    void Frame(std::initializer_list<int> keys, int pad = 0) {
        // Starts zeroed on each call, so a key left out of the list is up in this frame; holding a
        // key means naming it again every time.
        unsigned char down[256] = {};
        for (int key : keys) {
            down[key] = 0x80;
        }
        SetScriptedInput(down, pad);
        counts.Count(ReadInputFrame());
    }
    std::int32_t ButtonCount(Button button) const { return counts.Of(button); }
    std::int32_t ButtonKeyCount(Button button) const { return counts.KeyOf(button); }
    std::int32_t ButtonPadCount(Button button) const { return counts.PadOf(button); }

    // googletest builds a new fixture object for each test, so every test starts from fresh
    // counts.
    InputCounts counts;
};

TEST_F(InputTest, PressHoldAndRelease) {
    // A key already down in the first frame reads 1 there.
    Frame({kZ});
    EXPECT_EQ(ButtonCount(Button::Jump), 1);
    Frame({kZ});
    Frame({kZ});
    EXPECT_EQ(ButtonCount(Button::Jump), 3);
    Frame({});
    EXPECT_EQ(ButtonCount(Button::Jump), 0) << "the first frame after the release";
    Frame({kZ, kX});
    EXPECT_EQ(ButtonCount(Button::Jump), 1) << "pressed again";
    EXPECT_EQ(ButtonCount(Button::Shoot), 1);
    EXPECT_EQ(ButtonCount(Button::Left), 0);
    EXPECT_EQ(ButtonKeyCount(Button::Shoot), 1);
    EXPECT_EQ(ButtonPadCount(Button::Shoot), 0);
}

TEST_F(InputTest, AButtonTakesTheLargerOfKeyAndPadCounts) {
    Frame({kLeft});
    Frame({kLeft});
    // The key has now counted 3 frames and the pad 1, so the button reads 3, not their sum. In the
    // next frame the key falls to 0 and the pad reaches 2, so the button drops to 2 without
    // passing through 0.
    Frame({kLeft}, 0x2);
    EXPECT_EQ(ButtonCount(Button::Left), 3) << "the pad going down later does not read as a press";
    Frame({}, 0x2);
    EXPECT_EQ(ButtonCount(Button::Left), 2) << "the pad's own count takes over";
    Frame({}, 0);
    EXPECT_EQ(ButtonCount(Button::Left), 0);

    Frame({kRight}, 0x4);
    EXPECT_EQ(ButtonCount(Button::Right), 1) << "both in the same frame: one press";
    Frame({kRight}, 0x4);
    EXPECT_EQ(ButtonCount(Button::Right), 2);
}

TEST_F(InputTest, PadBitsDriveTheirButtons) {
    const std::map<int, Button> buttonOfBit = {{0x2, Button::Left},  {0x8, Button::Up},
                                               {0x4, Button::Right}, {0x1, Button::Down},
                                               {0x40, Button::Jump}, {0x10, Button::Shoot}};
    for (const auto& [bit, button] : buttonOfBit) {
        SCOPED_TRACE(bit);
        Frame({}, bit);
        // Walks all the buttons, not just the expected one, so a bit that drove a second button
        // would fail too.
        for (int b = 0; b < kButtonCount; ++b) {
            EXPECT_EQ(ButtonCount(static_cast<Button>(b)), b == static_cast<int>(button) ? 1 : 0)
                << "button " << b;
        }
        Frame({}, 0);
    }
    // These four pad bits are the ones in 0x3FF that no button uses: the six button bits make
    // 0x5F, and these make 0x3A0.
    Frame({0x01, 0x1C, 0x39, 0xFF}, 0x20 | 0x80 | 0x100 | 0x200);
    for (int b = 0; b < kButtonCount; ++b) {
        EXPECT_EQ(ButtonCount(static_cast<Button>(b)), 0)
            << "keys and bits the game has no use for";
    }
    EXPECT_EQ(ReadJoypad(2), 0) << "only joypad 1 exists";
}

TEST_F(InputTest, AFreshCountForgetsEveryCount) {
    Frame({kLeft, kZ}, 0x10);
    Frame({kLeft, kZ}, 0x10);
    // The counts are the only memory of what was held, so after this the same Z key, down without
    // a break, counts from 1 again.
    counts = InputCounts{};
    for (int b = 0; b < kButtonCount; ++b) {
        const auto button = static_cast<Button>(b);
        EXPECT_EQ(ButtonCount(button), 0) << b;
        EXPECT_EQ(ButtonKeyCount(button), 0) << b;
        EXPECT_EQ(ButtonPadCount(button), 0) << b;
    }
    Frame({kZ});
    EXPECT_EQ(ButtonCount(Button::Jump), 1) << "held through a reset is a press again";
}

TEST(InputFrameState, EachButtonHasItsKeyAndPadBit) {
    struct Case {
        Button button;
        int code;
        int bit;
    };
    const Case cases[] = {{Button::Left, kLeft, 0x2},   {Button::Up, kUp, 0x8},
                          {Button::Right, kRight, 0x4}, {Button::Down, kDown, 0x1},
                          {Button::Jump, kZ, 0x40},     {Button::Shoot, kX, 0x10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        EXPECT_EQ(ButtonScanCode(c.button), c.code);
        EXPECT_EQ(ButtonPadBit(c.button), c.bit);

        unsigned char keys[256] = {};
        keys[c.code] = 0x80;
        InputFrame fromKey = InputFrameFromState(keys, 0);
        // Exactly one bit set means no other button answers to the same scan code.
        EXPECT_EQ(fromKey.keys.count(), 1u);
        EXPECT_TRUE(fromKey.Key(c.button));
        EXPECT_TRUE(fromKey.pad.none());
        InputFrame fromPad = InputFrameFromState(std::array<unsigned char, 256>{}.data(), c.bit);
        EXPECT_EQ(fromPad.pad.count(), 1u);
        EXPECT_TRUE(fromPad.Pad(c.button));
        EXPECT_TRUE(fromPad.keys.none());
    }
}

TEST(InputFrameState, BackToStateHoldsOnlyTheButtons) {
    // Every frame the six buttons can make on either side comes back the same from the state a
    // run file records, and that state holds nothing else.
    unsigned char keys[256];
    // Six key bits and six pad bits give 4096 combinations. The low six are the keys and the high
    // six the pad: bits = 0x41 is button 0 down on both sides.
    for (unsigned long bits = 0; bits < (1ul << (2 * kButtonCount)); ++bits) {
        InputFrame frame;
        frame.keys = std::bitset<kButtonCount>(bits & 0x3F);
        frame.pad = std::bitset<kButtonCount>(bits >> kButtonCount);
        // Filled with junk, like the pad's -1, so that a byte or bit InputFrameToState fails to
        // overwrite shows up in the checks below.
        std::memset(keys, 0xAA, sizeof keys);
        int pad = -1;
        InputFrameToState(frame, keys, pad);
        ASSERT_EQ(InputFrameFromState(keys, pad), frame) << bits;
        int down = 0;
        for (unsigned char k : keys) {
            down += k != 0 ? 1 : 0;
        }
        ASSERT_EQ(down, static_cast<int>(frame.keys.count())) << bits;
        // 0x5F is the six button bits together (0x40, 0x10, 0x8, 0x4, 0x2, 0x1). Passing this also
        // means pad is not negative and fits the 16-bit set counted next.
        ASSERT_EQ(pad & ~0x5F, 0) << bits;
        ASSERT_EQ(std::bitset<16>(static_cast<unsigned long>(pad)).count(), frame.pad.count())
            << bits;
    }
}

TEST_F(InputTest, ScriptedInputIsWhatTheDevicesReport) {
    unsigned char keys[256] = {};
    // A value of 1 rather than 0x80 shows that the bytes come back as given, not reduced to down
    // or up.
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
    // The array still holds the values from the first read, so the zero expected below must have
    // been written by this call.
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
        // 0 stands for a usage without a scan code, and many may share it; only the other codes
        // must be unique.
        if (code != 0) {
            ++mapped;
            EXPECT_TRUE(seen.insert(code).second) << "scan code " << code << " given twice";
        }
    }
    // Steps from 39 straight to 58, covering letters, digits and F1 to F12 (48 usages) and passing
    // over 40 to 57.
    for (int usage = 4; usage <= 69; usage = usage == 39 ? 58 : usage + 1) {
        EXPECT_NE(platform_probe::DirectInputScanCode(usage), 0) << "usage " << usage;
    }
    EXPECT_GE(mapped, 100);
    // Numbers outside the table on either side must give the same 0 as an unmapped key.
    EXPECT_EQ(platform_probe::DirectInputScanCode(-1), 0);
    EXPECT_EQ(platform_probe::DirectInputScanCode(100000), 0);
}

} // namespace
