// What tools and tests may ask of the platform beyond the game's own calls. Defined in the
// velk_platform_tools library, which the game executable does not link.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

// Saves the picture last presented as a 640 x 480 PNG. false on failure: with the cause in
// `error` when given, else with a warning.
bool SaveScreenshot(const char* path, std::string* error = nullptr);
// Reads the pixel at (x, y) of the picture last presented, as 0x00RRGGBB (tests).
Color ReadPresentedPixel(int x, int y);
// "file/graph/player.png#12" for a cell, "#0" for a whole image; "" for an invalid handle.
std::string ImageName(int image);
std::string SoundPath(int sound); // the load path, or "" for an invalid handle
// The load paths of the shell's effects played (PlayEffect) since the last call, in order.
std::vector<std::string> TakePlayedEffects();

// Receives what the game asks of the platform, in order (the replay tool's trace).
class PlatformObserver {
  public:
    virtual ~PlatformObserver() = default;
    virtual void OnSoundStart(int sound, int mode) = 0;
    virtual void OnSoundStop(int sound) = 0; // loaded sounds only
    virtual void OnRandom(int max, int result) = 0;
    virtual void OnDrawRect(int x1, int y1, int x2, int y2, Color color, bool filled) = 0;
    virtual void OnDrawImage(int x, int y, int image, bool transparent) = 0;
    virtual void OnDrawRotated(int x, int y, double scale, double angle, int image,
                               bool transparent, bool mirrored) = 0;
    virtual void OnDrawText(int x, int y, Color color, const std::string& text) = 0;
};
void SetPlatformObserver(PlatformObserver* observer); // nullptr to stop
