// The player's settings: keys and pad buttons, music volume, the window, and the shell's own
// behaviour. Kept in settings.toml in the config folder, a commented file a person can read and
// edit; the game's rules and timing never depend on it.
#pragma once

#include <string>
#include <vector>

#include "shell/Bindings.h"

namespace shell {

constexpr int kScaleFit = 0; // window scale: the largest picture the window or screen holds
constexpr int kMaxScale = 4;
constexpr int kMaxMusicVolume = 10;

struct Settings {
    Bindings bindings;
    int musicVolume = kMaxMusicVolume; // 0 to 10
    bool mute = false;
    int scale = 1; // 1 to 4 times 640 x 480, or kScaleFit
    bool fullscreen = false;
    bool vsync = true; // wait for the display's refresh where it runs at 60 Hz
    bool pauseOnFocusLoss = true;
    bool overlays = true; // the shell's notes over the game's screens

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

// settings.toml in the folder.
std::string SettingsPath(const std::string& configFolder);

// The settings at start-up: read from the folder's settings.toml, or, on a first start (no
// file), FirstStartSettings for the desktop, written at once so the player finds the file. A
// file that reads with warnings is left as it is until a setting changes. Folder "" (no home,
// or a run that must not touch the player's files) reads and writes nothing: the defaults.
LoadedSettings StartSettings(const std::string& configFolder, int desktopWidth, int desktopHeight);

} // namespace shell
