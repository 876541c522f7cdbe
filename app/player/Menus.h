// The menus over a paused game: the settings menu takes the keys and pad while it is up, and a
// paused frame shows the game's last picture under the pause menu (with its confirmations) or
// the settings menu, drawn again only when what they show changes.
#pragma once

#include <string>

#include "app/player/PlayerContext.h"
#include "app/session/FrameFeature.h"

class Menus : public FrameFeature {
  public:
    explicit Menus(PlayerContext& context) : context_(context) {}

    Verdict Begin(int frame, GameSession& session) override;
    void DrawPaused() override;

  private:
    struct Result;
    void PressKeys(Result& result);
    void PressPad(Result& result);
    // What the paused picture shows apart from the notes.
    std::string PausedLook() const;
    void DrawPauseMenu();
    void DrawSettingsMenu();

    PlayerContext& context_;
    bool notesDrawn_ = false; // the last paused frame had notes over it
};
