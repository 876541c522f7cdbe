// What the core's own files (PlatformCore, Graphics, Devices) share with each other.
#pragma once

#include <SDL.h>

namespace platform_core {

SDL_Window* Window(); // null on the offscreen host and before StartPlatform

// ---- Images (Graphics.cpp) ----
void StartImages();
void EndImages();            // waits for background decodes, frees every texture
void UploadFinishedImages(); // turns finished background decodes into textures

// ---- Devices (Devices.cpp) ----
void StartDevices();
void EndDevices(); // waits for the controller start-up, closes controllers
void HandleDeviceEvent(const SDL_Event& event);
void PollDevices(); // each PumpMessages: picks up the finished controller start-up
void StartControllersInBackground();

} // namespace platform_core
