// Whether the game runs this frame, from what the keyboard and pad show: Esc, P or the pad's
// Start pauses (and, optionally, the window losing the keyboard); while paused, every new press
// goes to the pause menu and the game's own frame does not run at all, so its clocks and key
// counts hold. Pure logic: the frame loop hands it the raw input and does what it says.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "shell/PauseMenu.h"

namespace shell {

class PauseGate {
  public:
    struct Frame {
        bool runGame = true;       // run the game's frame (input counting, Update)
        bool quit = false;         // the player chose Quit and confirmed it
        bool openSettings = false; // the player chose Settings
        bool resumed = false;      // the menu closed in this frame
        bool restart = false;      // the player chose Restart and confirmed it: a fresh run
        // The player chose Practice: the game stays paused; the caller flips practice and calls
        // SetPractice, so the item reads the other way.
        bool togglePractice = false;
        // A map chosen on the map select screen (>= 0): the menu closed as by Resume
        // (resumed is set) and the caller loads that map's saved start.
        int loadMap = -1;
    };

    explicit PauseGate(bool pauseOnFocusLoss = true) : pauseOnFocusLoss_(pauseOnFocusLoss) {}

    // One frame: keys by scan code (non-zero = down), the pad's bits as the game numbers them,
    // and whether the window has the keyboard. The frame in which the menu opens and the one
    // in which it closes do not run the game, so no game frame is skipped or run twice.
    Frame Step(const unsigned char keys[256], int padMask, bool focused = true);

    // A frame in which something else (the settings menu) takes the input: only what is down is
    // noted, so a key held from there is not a new press here.
    void Watch(const unsigned char keys[256], int padMask, bool focused = true);

    void SetPauseOnFocusLoss(bool on) { pauseOnFocusLoss_ = on; }
    // The player's keys, which move, choose and go back in the menu beside the fixed ones.
    void SetBindings(const Bindings& bindings) { bindings_ = bindings; }
    // Practice on or off and the maps it offers (PauseMenu::SetPractice).
    void SetPractice(bool on, std::vector<int> maps) { menu_.SetPractice(on, std::move(maps)); }
    // Opens the menu now, whatever the keys say (the page came back from being hidden).
    void PauseNow() {
        if (!paused_) {
            paused_ = true;
            menu_.Open();
        }
    }

    bool Paused() const { return paused_; }
    const PauseMenu& Menu() const { return menu_; }

    // What was down in the frame the menu closed: the frame loop counts these as held through
    // the pause, so a key still down (the Z that chose Resume, a held arrow) is not a new press
    // when the game runs again.
    const std::array<unsigned char, 256>& KeysAtResume() const { return keysAtResume_; }
    int PadAtResume() const { return padAtResume_; }

  private:
    bool pauseOnFocusLoss_;
    Bindings bindings_;
    bool paused_ = false;
    // A window that never had the keyboard (a display without a window manager) has not lost it.
    bool wasFocused_ = false;
    PauseMenu menu_;
    std::array<unsigned char, 256> lastKeys_{};
    int lastPad_ = 0;
    std::array<unsigned char, 256> keysAtResume_{};
    int padAtResume_ = 0;
};

} // namespace shell
