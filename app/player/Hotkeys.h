// The keys that work whatever else is up: M mutes the music, F12 saves a screenshot (once the
// frame is drawn), and F11 or Alt+Enter, the window's own, are remembered in the settings.
#pragma once

#include "app/player/PlayerContext.h"
#include "app/session/FrameFeature.h"

class Hotkeys : public FrameFeature {
  public:
    explicit Hotkeys(PlayerContext& context) : context_(context) {}

    Verdict Begin(int frame, GameSession& session) override;

  private:
    PlayerContext& context_;
};
