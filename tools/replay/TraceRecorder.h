// The replay trace: one JSON line per frame with the scene's state at the end of its Update and
// what the frame asked of the platform (sounds, random numbers and, if wanted, draws).
#pragma once

#include <cstdio>
#include <string>

#include "platform/tools/PlatformTools.h"

struct FrameSnapshot;

class TraceRecorder : public PlatformObserver {
  public:
    // Lines go to `out`, which stays the caller's.
    TraceRecorder(std::FILE* out, bool withDraws);

    // Forgets what has been seen so far (the loading before frame 0 belongs to no frame).
    void StartFrames();
    // Writes frame `frame`'s line and starts collecting the next frame's events.
    void WriteFrame(int frame, const FrameSnapshot& snapshot);
    // The line WriteFrame would write, without writing it or clearing anything.
    std::string FrameLine(int frame, const FrameSnapshot& snapshot) const;
    bool WriteFailed() const { return writeFailed_; }

    void OnSoundStart(SoundHandle sound, int mode) override;
    void OnSoundStop(SoundHandle sound) override;
    void OnRandom(int max, int result) override;
    void OnDrawRect(int x1, int y1, int x2, int y2, Color color, bool filled) override;
    void OnDrawImage(int x, int y, ImageHandle image, bool transparent) override;
    void OnDrawRotated(int x, int y, double scale, double angle, ImageHandle image,
                       bool transparent, bool mirrored) override;
    void OnDrawText(int x, int y, Color color, const std::string& text) override;

  private:
    // Each list holds its entries joined by commas, without the brackets.
    static void StartEntry(std::string& list);

    std::FILE* out_;
    bool withDraws_;
    bool writeFailed_ = false;
    std::string sounds_;
    std::string randoms_;
    std::string draws_;
};
