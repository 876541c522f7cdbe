// The player's keyboard and pad: read at the start of each frame into the shared context, and
// turned into what the game sees down (or, in a playback, the recorded run's keys). After a
// pause what was pressed during it is held back from the game until it is let go.
#pragma once

#include "app/player/PlayerContext.h"
#include "app/session/FrameFeature.h"

class PlayerKeys : public FrameFeature, public NewRunListener {
  public:
    explicit PlayerKeys(PlayerContext& context) : context_(context) {}

    void Started() override { context_.Start(); }
    Verdict Begin(int frame, GameSession& session) override;
    bool GameInput(InputFrame& input) override;
    void AfterGame(int frame, const GameSession& session) override;
    void NewRun() override;

  private:
    // The game's six buttons from the player's keys and pad, as the settings bind them.
    InputFrame BoundInput() const;
    void MaskPausePresses(InputFrame& game);

    PlayerContext& context_;
    InputFrame masked_;
    bool firstBegin_ = true;
};
