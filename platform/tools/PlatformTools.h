// What tools and tests may ask of the platform beyond the game's own calls. Defined in the
// velk_platform_tools library, which the game executable does not link.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Observer.h"
#include "platform/Platform.h"

// Saves the picture last presented as a 640 x 480 PNG. false on failure: with the cause in
// `error` when given, else with a warning.
bool SaveScreenshot(const char* path, std::string* error = nullptr);
// Reads the pixel at (x, y) of the picture last presented, as 0x00RRGGBB (tests).
Color ReadPresentedPixel(int x, int y);
// The whole picture last presented, 640 x 480 pixels as 0x00RRGGBB row by row; false (and empty)
// when no platform runs.
bool ReadPresentedPicture(std::vector<Color>& pixels);
// From now on each PresentFrame adds the moment its picture went out (CLOCK_MONOTONIC, in
// nanoseconds) to `times`, which must outlive the recording; nullptr stops. For the benchmarks:
// nothing of it reaches the game or its trace.
void RecordPresentTimes(std::vector<std::int64_t>* times);
// "file/graph/player.png#12" for a cell, "#0" for a whole image; "" for an invalid handle.
std::string ImageName(ImageHandle image);
std::string SoundPath(SoundHandle sound); // the load path, or "" for an invalid handle
// The load paths of the shell's effects played (PlayEffect) since the last call, in order.
std::vector<std::string> TakePlayedEffects();

// The one listener to what the game asks of the platform (see Observer.h).
void SetPlatformObserver(PlatformObserver* observer); // nullptr to stop
