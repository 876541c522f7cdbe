// What the game asks of the platform, told to one listener in order (the replay tool's trace).
// The core calls it; only the tools set it (SetPlatformObserver, tools/PlatformTools.h).
#pragma once

#include <string>

#include "platform/Platform.h"

class PlatformObserver {
  public:
    virtual ~PlatformObserver() = default;
    virtual void OnSoundStart(SoundHandle sound, int mode) = 0;
    virtual void OnSoundStop(SoundHandle sound) = 0; // loaded sounds only
    virtual void OnRandom(int max, int result) = 0;
    virtual void OnDrawRect(int x1, int y1, int x2, int y2, Color color, bool filled) = 0;
    virtual void OnDrawImage(int x, int y, ImageHandle image, bool transparent) = 0;
    virtual void OnDrawRotated(int x, int y, double scale, double angle, ImageHandle image,
                               bool transparent, bool mirrored) = 0;
    virtual void OnDrawText(int x, int y, Color color, const std::string& text) = 0;
};
