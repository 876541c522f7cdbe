// The player's settings: keys and pad buttons, music volume, the window, and the shell's own
// behaviour. Kept in settings.toml in the config folder, a commented file a person can read and
// edit; the game's rules and timing never depend on it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/Bindings.h"

namespace shell {

constexpr int kScaleFit = 0; // window scale: the largest picture the window or screen holds
constexpr int kMaxScale = 4;
constexpr int kMaxMusicVolume = 10;
constexpr int kMaxEffectsVolume = 10;

// The splits panel in play: none, the current map against the best run, or the route so far.
enum class SplitsPanel { Off, Compact, Full };

// Each entry starts at its default from the settings table (SettingsTable.h), which also gives
// its place in settings.toml and its row in the Settings menu.
struct Settings {
    Settings();

    Bindings bindings; // its defaults are Bindings'
    int musicVolume{}; // 0 to 10
    bool mute{};
    int scale{}; // 1 to 4 times 640 x 480, or kScaleFit
    bool fullscreen{};
    bool vsync{}; // wait for the display's refresh where it runs at 60 Hz
    bool pauseOnFocusLoss{};
    bool overlays{};          // the shell's notes over the game's screens
    int effectsVolume{};      // the shell's sound effects, 0 to 10; mute silences them too
    bool hurtFlash{};         // the red flash at the screen's edges when the hero is hurt
    bool highContrastClock{}; // the clock as M:SS.cc on a dark panel
    SplitsPanel splits{};
    bool ghost{}; // in play, the best run as a translucent ghost

    bool operator==(const Settings& o) const;
    bool operator!=(const Settings& o) const { return !(*this == o); }
};

// The largest whole window scale (1 to kMaxScale) whose picture fits a window room of this size
// (the usable desktop less the title bar, GetWindowRoom); at least 1.
int LargestWindowScale(int roomWidth, int roomHeight);
// The settings for a first start with this window room: the largest whole scale that fits.
Settings FirstStartSettings(int roomWidth, int roomHeight);

// Reads settings from text; `name` is the file's name for the warnings. Every entry the text
// gets wrong (a line the parser cannot read, an unknown name, a value out of range) adds one
// warning "name:line: ..." and keeps that entry's default; the rest is read.
Settings ParseSettings(const std::string& text, const std::string& name,
                       std::vector<std::string>* warnings);
// The file as the game writes it: every entry, with comments.
std::string SettingsText(const Settings& settings);

struct LoadedSettings {
    Settings settings;
    bool found = false; // false: no file yet (a first start); the defaults hold
    std::vector<std::string> warnings;
};
LoadedSettings LoadSettings(const std::string& path);
// Atomically (see WriteFileAtomically).
bool SaveSettings(const std::string& path, const Settings& settings, std::string* error);

// What a save writes when another game may have saved since this one read the file: the
// settings on disk, with every entry this game changed (from `before` to `now`) taken from
// `now`. The keys go as one, and so do the pad buttons (a key moved from one action to another
// changes two).
Settings MergeChanges(const Settings& onDisk, const Settings& before, const Settings& now);

// settings.toml as one running game keeps it. Each save writes only what this game changed
// since it read the file or last saved, on top of what the file holds at that moment, so two
// games on one config folder keep each other's changes.
class SettingsFile {
  public:
    SettingsFile() = default;
    explicit SettingsFile(std::string path) : path_(std::move(path)) {}

    // Reads the file; what it holds counts as unchanged.
    LoadedSettings Load();
    // What the game runs with now counts as unchanged: settings given for this run only (the
    // command line's) are never saved.
    void Unchanged(const Settings& now) { before_ = now; }
    // Writes the changes from the last Unchanged, Load or Save to `now` over the file as it is
    // now, under the folder's lock; false with the error when it cannot be written.
    // *written (if given) is the whole of what the file holds afterwards.
    bool Save(const Settings& now, std::string* error, Settings* written = nullptr);

  private:
    std::string path_;
    Settings before_;
};

// settings.toml in the folder.
std::string SettingsPath(const std::string& configFolder);

// The settings at start-up: read from the folder's settings.toml, or, on a first start (no
// file), FirstStartSettings for the desktop, written at once so the player finds the file. A
// file that reads with warnings is left as it is until a setting changes. Folder "" (no home,
// or a run that must not touch the player's files) reads and writes nothing: the defaults.
LoadedSettings StartSettings(const std::string& configFolder, int desktopWidth, int desktopHeight);

} // namespace shell
