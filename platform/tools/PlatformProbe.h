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
void ResizeWindow(int width, int height);
void MoveWindow(int x, int y); // the window's top left corner on the screen
// The window shows the picture one to one and frames are drawn straight into it (otherwise they
// are drawn into the back-buffer texture and copied out scaled).
bool DrawingIntoWindow();
// A pixel of the window itself (window coordinates), as 0x00RRGGBB; 0 without a window.
std::uint32_t ReadWindowPixel(int x, int y);
bool ControllersReady(); // the background controller start-up has finished
// A virtual game controller plugged into the running window host (after ControllersReady), as
// if a real pad were: its buttons by SDL's game-controller numbering (0 A/south, 1 B/east,
// 2 X/west, 3 Y/north, 4 back, 6 start, 9 and 10 the shoulders, 11 to 14 the d-pad up, down,
// left, right). The host sees it at its next event pump. False with the reason in `error`.
bool PlugVirtualPad(std::string& error);
void UnplugVirtualPad();
void SetVirtualPadButton(int button, bool down);
void SetVirtualPadStick(int x, int y); // the left stick, -32768 to 32767
bool PadOpen();                        // the window host has a controller open
// The DirectInput scan code of an SDL scancode (the USB usage number), 0 for keys without one.
int DirectInputScanCode(int sdlScancode);

} // namespace platform_probe
