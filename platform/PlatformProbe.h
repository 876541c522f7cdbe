// Facts about the running platform for tests and tools (no SDL types here).
#pragma once

#include <cstdint>
#include <string>

namespace platform_probe {

bool Running();                           // between a successful StartPlatform and EndPlatform
bool OffscreenHost();                     // the running host is the offscreen one
std::uint64_t FramesPresented();          // PresentFrame calls since StartPlatform
std::string WindowTitle();                // "" without a window
bool WindowSize(int& width, int& height); // false without a window
bool IsFullscreen();
void ToggleFullscreen(); // what F11 and Alt+Enter do
void RequestClose();     // as if the player closed the window
bool VsyncInUse();       // the window host waits for the display's refresh
bool ControllersReady(); // the background controller start-up has finished
// The DirectInput scan code of an SDL scancode (the USB usage number), 0 for keys without one.
int DirectInputScanCode(int sdlScancode);

} // namespace platform_probe
