/*
 * Turns scan codes and pad buttons into text and back by searching fixed tables, and decides which
 * keys are kept from the player. One key table serves both directions, so a name KeyName takes
 * from it leads back through KeyFromName to the same code. Pad buttons have two tables, one for
 * names that are read back and one for display.
 */
#include "shell/KeyNames.h"

#include <cstdio>
#include <cstring>

namespace shell {

namespace {

// Each code and each name, case aside, must stand once in the table, since the searches stop at
// the first match.
struct NamedKey {
    int code;
    const char* name;
};

// The keys the window host maps from the keyboard, by scan code.
constexpr NamedKey kKeys[] = {
    {0x01, "Esc"},         {0x02, "1"},         {0x03, "2"},
    {0x04, "3"},           {0x05, "4"},         {0x06, "5"},
    {0x07, "6"},           {0x08, "7"},         {0x09, "8"},
    {0x0A, "9"},           {0x0B, "0"},         {0x0C, "-"},
    {0x0D, "="},           {0x0E, "Backspace"}, {0x0F, "Tab"},
    {0x10, "Q"},           {0x11, "W"},         {0x12, "E"},
    {0x13, "R"},           {0x14, "T"},         {0x15, "Y"},
    {0x16, "U"},           {0x17, "I"},         {0x18, "O"},
    {0x19, "P"},           {0x1A, "["},         {0x1B, "]"},
    {0x1C, "Enter"},       {0x1D, "Left Ctrl"}, {0x1E, "A"},
    {0x1F, "S"},           {0x20, "D"},         {0x21, "F"},
    {0x22, "G"},           {0x23, "H"},         {0x24, "J"},
    {0x25, "K"},           {0x26, "L"},         {0x27, ";"},
    {0x28, "'"},           {0x29, "`"},         {0x2A, "Left Shift"},
    {0x2B, "\\"},          {0x2C, "Z"},         {0x2D, "X"},
    {0x2E, "C"},           {0x2F, "V"},         {0x30, "B"},
    {0x31, "N"},           {0x32, "M"},         {0x33, ","},
    {0x34, "."},           {0x35, "/"},         {0x36, "Right Shift"},
    {0x37, "Keypad *"},    {0x38, "Left Alt"},  {0x39, "Space"},
    {0x3A, "Caps Lock"},   {0x3B, "F1"},        {0x3C, "F2"},
    {0x3D, "F3"},          {0x3E, "F4"},        {0x3F, "F5"},
    {0x40, "F6"},          {0x41, "F7"},        {0x42, "F8"},
    {0x43, "F9"},          {0x44, "F10"},       {0x45, "Num Lock"},
    {0x46, "Scroll Lock"}, {0x47, "Keypad 7"},  {0x48, "Keypad 8"},
    {0x49, "Keypad 9"},    {0x4A, "Keypad -"},  {0x4B, "Keypad 4"},
    {0x4C, "Keypad 5"},    {0x4D, "Keypad 6"},  {0x4E, "Keypad +"},
    {0x4F, "Keypad 1"},    {0x50, "Keypad 2"},  {0x51, "Keypad 3"},
    {0x52, "Keypad 0"},    {0x53, "Keypad ."},  {0x56, "< >"},
    {0x57, "F11"},         {0x58, "F12"},       {0x9C, "Keypad Enter"},
    {0x9D, "Right Ctrl"},  {0xB5, "Keypad /"},  {0xB7, "Print Screen"},
    {0xB8, "Right Alt"},   {0xC5, "Pause"},     {0xC7, "Home"},
    {0xC8, "Up"},          {0xC9, "Page Up"},   {0xCB, "Left"},
    {0xCD, "Right"},       {0xCF, "End"},       {0xD0, "Down"},
    {0xD1, "Page Down"},   {0xD2, "Insert"},    {0xD3, "Delete"},
};

// Indexed by the PadButton value, so both pad tables must keep the enum's order; PadButtonFromName
// also turns a position here back into a button.
constexpr const char* kPadNames[kPadButtonCount] = {"south", "east",          "west",
                                                    "north", "left_shoulder", "right_shoulder"};

constexpr const char* kPadLabels[kPadButtonCount] = {"south", "east",          "west",
                                                     "north", "left shoulder", "right shoulder"};

} // namespace

std::string KeyName(int scanCode) {
    for (const NamedKey& key : kKeys) {
        if (key.code == scanCode) {
            return key.name;
        }
    }
    char text[16];
    // The mask leaves at most four hex digits, so the longest text, "key 0xFFFF" (from -1, for
    // example), takes 10 characters and the terminator and fits the buffer.
    std::snprintf(text, sizeof text, "key 0x%02X", static_cast<unsigned>(scanCode) & 0xFFFFu);
    return text;
}

bool IsKnownKey(int scanCode) {
    // The table has gaps, such as 0x54 and 0x55, so a plain range test would not do.
    for (const NamedKey& key : kKeys) {
        if (key.code == scanCode) {
            return true;
        }
    }
    return false;
}

bool KeyFromName(const std::string& name, int* scanCode) {
    // Folds just A to Z, whatever the locale.
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (const NamedKey& key : kKeys) {
        const std::size_t length = std::strlen(key.name);
        // Comparing lengths first keeps the index inside name and stops "Left" from matching "Left
        // Ctrl".
        bool same = name.size() == length;
        for (std::size_t i = 0; same && i < length; ++i) {
            same = lower(name[i]) == lower(key.name[i]);
        }
        if (same) {
            *scanCode = key.code;
            return true;
        }
    }
    // *scanCode is left as it was. The "key 0x7E" form that KeyName makes for an unnamed code ends
    // here too, as the table does not hold it.
    return false;
}

// A key added here needs its own case in ReservedKeyReason; without one, BindKey would refuse it
// with an empty message.
bool IsReservedKey(int scanCode) {
    return scanCode == kKeyEscape || scanCode == kKeyP || scanCode == kKeyM || scanCode == kKeyF5 ||
           scanCode == kKeyF8 || scanCode == kKeyF11 || scanCode == kKeyF12;
}

std::string ReservedKeyReason(int scanCode) {
    switch (scanCode) {
    case kKeyEscape:
        return "Esc is kept for the menu";
    case kKeyP:
        return "P is kept for pause";
    case kKeyM:
        return "M is kept for mute";
    case kKeyF5:
        return "F5 is kept for saving a state in practice";
    case kKeyF8:
        return "F8 is kept for loading a state in practice";
    case kKeyF11:
        return "F11 is kept for fullscreen";
    case kKeyF12:
        return "F12 is kept for screenshots";
    default:
        return "";
    }
}

const char* PadButtonName(PadButton button) {
    return kPadNames[static_cast<int>(button)];
}

const char* PadButtonLabel(PadButton button) {
    return kPadLabels[static_cast<int>(button)];
}

// The match is exact, case included: "left_shoulder" gives LeftShoulder, while "Left_Shoulder" and
// the label "left shoulder" return false and leave *button alone.
bool PadButtonFromName(const std::string& name, PadButton* button) {
    for (int i = 0; i < kPadButtonCount; ++i) {
        if (name == kPadNames[i]) {
            *button = static_cast<PadButton>(i);
            return true;
        }
    }
    return false;
}

} // namespace shell
