// SDL's keyboard and controllers in the game's terms: DirectInput scan codes and the joypad mask
// of Platform.h, for SdlInput.
#pragma once

#include <SDL.h>

namespace sdl_keys {

// The DirectInput scan code of an SDL scan code; 0 for a key without one.
int DirectInputScanCode(int sdlScancode);
// A key event's key in the same numbering, and whether an Alt key was held with it.
int EventScanCode(const SDL_KeyboardEvent& key);
bool AltHeld(const SDL_KeyboardEvent& key);
// A few keys the hosts themselves answer, in that numbering.
constexpr int kEnter = 0x1C;
constexpr int kF11 = 0x57;
constexpr int kKeypadEnter = 0x9C;
// Marks every key SDL holds down (0x80) in a 256-byte table indexed by DirectInput scan code.
void ReadKeyboard(unsigned char buffer[256]);
// Joypad 1's mask from a controller: the d-pad or left stick, and the buttons.
int ControllerMask(SDL_GameController* pad);
// The same pad with a bit per button (kPadSouth...), the directions as ControllerMask has them.
int ControllerButtons(SDL_GameController* pad);
// Opens the first attached device SDL knows as a game controller, giving its instance id; null
// (and id -1) when there is none.
SDL_GameController* OpenFirstController(SDL_JoystickID& id);

} // namespace sdl_keys
