// The last of a game frame: a playback's tag, F12's screenshot (without the notes), the
// picture kept for a pause that may open next, and the note over it all.
#pragma once

#include "app/player/PlayerContext.h"
#include "app/session/FrameFeature.h"

class FrameNotes : public FrameFeature {
  public:
    explicit FrameNotes(PlayerContext& context) : context_(context) {}

    void AfterGame(int frame, const GameSession& session) override;

  private:
    PlayerContext& context_;
};
