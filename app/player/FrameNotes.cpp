#include "app/player/FrameNotes.h"

#include "platform/Platform.h"

namespace {
constexpr int kTagFrames = 180; // "Recorded run" stays up three seconds
} // namespace

void FrameNotes::AfterGame(int /*frame*/, const GameSession& /*session*/) {
    PlayerContext& c = context_;
    if (c.options.playback != nullptr && c.playbackFrame <= kTagFrames) {
        DrawShade(8, 452, 248, 476, 0, 170);
        DrawFormattedText(14, 454, 0xFFFFFF, c.smallFont, "Recorded run: Esc stops");
    }
    if (c.screenshotPending) {
        c.TakeScreenshot();
    }
    // A pause opened in the next frame shows this picture; with notes about to go over it, it
    // is kept now, without them.
    c.keptClean = c.NotesShowing();
    if (c.keptClean) {
        KeepDrawnFrame();
    }
    c.DrawNotes();
}
