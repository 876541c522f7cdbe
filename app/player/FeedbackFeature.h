// The game's sounds and flashes as the player hears and sees them (app/player/Feedback), the menus'
// sounds, and the effects' volume.
#pragma once

#include "app/player/Feedback.h"
#include "app/player/PlayerContext.h"
#include "app/session/FrameFeature.h"

class FeedbackFeature : public FrameFeature, public PlayerSounds {
  public:
    explicit FeedbackFeature(PlayerContext& context) : context_(context) {}

    void StartSounds() override { feedback_.Start(); }
    void ApplyVolume(const shell::Settings& settings) override { feedback_.ApplyVolume(settings); }
    void PauseSound() override { feedback_.MenuSound(feedback::Effect::Pause); }
    void ForgetSounds() override { feedback_.Forget(); }
    void AfterGame(int /*frame*/, const GameSession& session) override;

    feedback::Feedback& Current() { return feedback_; }
    const feedback::Feedback& Current() const { return feedback_; }

  private:
    PlayerContext& context_;
    feedback::Feedback feedback_;
};
