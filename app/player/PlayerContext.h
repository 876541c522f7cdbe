// What the player's features share: the options, the settings and their file, the fonts, the
// note channel, the keyboard and pad as read this frame, and the pause state (the gate, the
// settings menu, what the game must not see after it). Each feature keeps the rest to itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/player/NoteChannel.h"
#include "app/player/PlayerOptions.h"
#include "app/session/Game.h"
#include "input/Input.h"
#include "platform/Handles.h"
#include "shell/PauseGate.h"
#include "shell/Settings.h"
#include "shell/SettingsMenu.h"

// The sounds the menus and the settings reach (the feedback feature's).
class PlayerSounds {
  public:
    virtual ~PlayerSounds() = default;
    virtual void StartSounds() = 0;
    virtual void ApplyVolume(const shell::Settings& settings) = 0;
    virtual void PauseSound() = 0;
    // A state put in the game's place: nothing is compared with the frame before it.
    virtual void ForgetSounds() = 0;
};

// A fresh run (Restart in the pause menu): each feature drops what it kept of the last one.
class NewRunListener {
  public:
    virtual ~NewRunListener() = default;
    virtual void NewRun() = 0;
};

// What the pause gate said this frame, for the features that act on it after it.
struct GateNews {
    bool stepped = false;     // the gate ran (no settings menu, no playback)
    bool runGame = false;     // and lets the game's frame run
    bool backToTitle = false; // the page's Quit: a fresh gate at the title
    bool togglePractice = false;
    int loadMap = -1;
};

class PlayerContext {
  public:
    explicit PlayerContext(PlayerShellOptions given) : options(std::move(given)) {}

    // Reads the settings file (leaving a killed save's temporary files behind) and takes the
    // command line's window over it; puts the window part and the seed into `run`.
    void LoadSettings(GameRunOptions& run);
    // Once the game has loaded: a first start's settings, the fonts, the sounds and the volume.
    void Start();
    void ApplySettings(const shell::Settings& next, bool save, bool force = false);
    void Note(const std::string& text) { notes.Note(text); }
    bool NotesShowing() const { return notes.Showing(settings.overlays); }
    void DrawNotes() { notes.Draw(smallFont, settings.overlays); }
    // F12: the picture drawn so far saved, and a note naming where.
    void TakeScreenshot();
    // The pause let go: the sounds go on.
    void Unpause();

    // This frame's keyboard and pad against the last.
    bool Pressed(int code) const {
        const auto at = static_cast<std::size_t>(code);
        return keys[at] != 0 && lastKeys[at] == 0;
    }
    int PadPressed() const { return pad & ~lastPad; }

    PlayerShellOptions options;
    shell::Settings settings;
    PlayerSounds* sounds = nullptr;
    std::vector<NewRunListener*> newRunListeners; // told in this order
    NoteChannel notes;
    FontHandle font;
    FontHandle smallFont;

    // The raw keyboard and pad of this frame and the last; whether the window has the keys.
    std::array<unsigned char, 256> keys{};
    std::array<unsigned char, 256> lastKeys{};
    int pad = 0;
    int lastPad = 0;
    bool focused = true;

    // The pause: the gate and its menu, the settings menu over it, and whether the sounds are
    // held for it. After a pause the game must not see what was pressed during it.
    shell::PauseGate gate;
    std::unique_ptr<shell::SettingsMenu> settingsMenu;
    bool wasPaused = false;
    std::string pausedLook;     // what the kept paused picture (slot 1) shows; "" when none
    bool menuTookFrame = false; // the settings menu had this frame's keys
    GateNews gateNews;
    bool maskPending = false;
    // The key counts of the game's last frame, the keyboard's and the pad's apart.
    InputCounts seenCounts;

    bool practice = false;          // practice mode is on
    std::int64_t playbackFrame = 0; // --play: the next frame of the recorded run
    bool fullscreenSeen = false;
    bool screenshotPending = false; // F12: saved once this frame is drawn, before the notes
    bool keptClean = false;         // the last game frame was kept before its notes were drawn

  private:
    void SaveSettingsFile();
    void TakeCommandLine();

    shell::SettingsFile settingsFile_;
    bool settingsFound_ = false;
};

// The pad as the menus read it, in the game's numbering: directions, south chooses, west or
// east goes back, Start (or Back) pauses.
int MenuPad(int buttons);
// A pad button's bit as the platform reads it.
int PadBit(shell::PadButton button);
constexpr int kMenuPadStart = 0x200; // the game's Start bit, the highest the menus read
