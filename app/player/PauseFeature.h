// The pause gate: Esc, P or the pad's Start pause the game and bring up the pause menu; its
// confirmed Quit ends the game (or, on the page, goes back to the title) and its confirmed
// Restart begins a fresh run. A playback is only stopped (Esc, or its end).
#pragma once

#include <cstdint>

#include "app/player/PlayerContext.h"
#include "app/session/FrameFeature.h"

class PauseFeature : public FrameFeature {
  public:
    explicit PauseFeature(PlayerContext& context) : context_(context) {}

    Verdict Begin(int frame, GameSession& session) override;
    void End() override { context_.Unpause(); }

  private:
    Verdict PlaybackFrame() const;
    Verdict GateFrame(GameSession& session);
    void BackToTitle(GameSession& session);
    void Restart(GameSession& session);
    // The game's frame held: its last picture kept for the menu, the sounds held.
    void Pause();

    PlayerContext& context_;
};
