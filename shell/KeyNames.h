// Names of keyboard keys by DirectInput scan code (the numbering ReadKeyboard delivers), and of
// the pad buttons the player can bind, for the settings file and the menus.
#pragma once

#include <string>

namespace shell {

// "Z", "Left", "Space", "Keypad 5"; "key 0x7E" for a code without a name.
std::string KeyName(int scanCode);
// A scan code the window host delivers (one with a name above).
bool IsKnownKey(int scanCode);
// The scan code of a key by the name KeyName gives it, in any case ("left ctrl"); false for
// a name no key has.
bool KeyFromName(const std::string& name, int* scanCode);

// The keys the shell keeps for itself, which no action can take: Esc (the menu, and back),
// P (pause), M (mute), F5 and F8 (save and load a state in practice), F11 (fullscreen) and F12
// (screenshot).
constexpr int kKeyEscape = 0x01;
constexpr int kKeyP = 0x19;
constexpr int kKeyEnter = 0x1C;
constexpr int kKeyZ = 0x2C;
constexpr int kKeyX = 0x2D;
constexpr int kKeyM = 0x32;
constexpr int kKeySpace = 0x39;
constexpr int kKeyF5 = 0x3F;
constexpr int kKeyF8 = 0x42;
constexpr int kKeyF11 = 0x57;
constexpr int kKeyF12 = 0x58;
constexpr int kKeyUp = 0xC8;
constexpr int kKeyLeft = 0xCB;
constexpr int kKeyRight = 0xCD;
constexpr int kKeyDown = 0xD0;
bool IsReservedKey(int scanCode);
// Why a reserved key cannot be taken: "Esc is kept for the menu".
std::string ReservedKeyReason(int scanCode);

// The pad's face and shoulder buttons a player can give to an action, by the position
// names of a standard controller. Start and Back open the pause menu and cannot be taken.
enum class PadButton { South, East, West, North, LeftShoulder, RightShoulder };
constexpr int kPadButtonCount = 6;
// "south", "east", ... as the settings file writes them.
const char* PadButtonName(PadButton button);
// The same as the Settings menu shows it: "south", "left shoulder".
const char* PadButtonLabel(PadButton button);
// false for any other word.
bool PadButtonFromName(const std::string& name, PadButton* button);

} // namespace shell
