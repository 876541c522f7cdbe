#include "app/player/PlayerContext.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "objects/AssetCatalogue.h"
#include "platform/Platform.h"
#include "shell/Records.h"
#include "shell/UserFiles.h"

namespace {

constexpr int kStaleSeconds = 60; // a save's temporary file older than this was left by a kill

// The game's pad bits for jump and shoot (ButtonPadBit), in which the menus read the pad too.
constexpr int kGameJump = 0x40;
constexpr int kGameShoot = 0x10;

// A folder as a note names it: from the home folder on when it is there ("Pictures").
std::string ShortFolder(const std::string& folder) {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        std::string prefix = home;
        if (prefix.back() != '/') {
            prefix += '/';
        }
        if (folder.compare(0, prefix.size(), prefix) == 0 && folder.size() > prefix.size()) {
            return folder.substr(prefix.size());
        }
    }
    return folder;
}

} // namespace

int PadBit(shell::PadButton button) {
    switch (button) {
    case shell::PadButton::South:
        return kPadSouth;
    case shell::PadButton::East:
        return kPadEast;
    case shell::PadButton::West:
        return kPadWest;
    case shell::PadButton::North:
        return kPadNorth;
    case shell::PadButton::LeftShoulder:
        return kPadLeftShoulder;
    case shell::PadButton::RightShoulder:
        return kPadRightShoulder;
    }
    return 0;
}

int MenuPad(int buttons) {
    int mask = buttons & 0xF;
    if ((buttons & kPadSouth) != 0) {
        mask |= kGameJump;
    }
    if ((buttons & (kPadWest | kPadEast)) != 0) {
        mask |= kGameShoot;
    }
    if ((buttons & (kPadStart | kPadBack)) != 0) {
        mask |= kMenuPadStart;
    }
    return mask;
}

void PlayerContext::LoadSettings(GameRunOptions& run) {
    if (!options.configFolder.empty()) {
        const std::string settingsPath = shell::SettingsPath(options.configFolder);
        // Left by a game killed while saving; a fresh one may be another game's save.
        shell::RemoveStaleTemporaryFiles(settingsPath, kStaleSeconds);
        shell::RemoveStaleTemporaryFiles(shell::RecordsPath(options.configFolder), kStaleSeconds);
        shell::RemoveStaleTemporaryFiles(options.configFolder + "/" + shell::kBestRunName,
                                         kStaleSeconds);
        settingsFile_ = shell::SettingsFile(settingsPath);
        shell::LoadedSettings loaded = settingsFile_.Load();
        for (const std::string& warning : loaded.warnings) {
            LogWarning("%s", warning.c_str());
        }
        settings = loaded.settings;
        // A file there that cannot be read is no first start: it is left for the player.
        settingsFound_ = loaded.found || !loaded.warnings.empty();
    }
    TakeCommandLine();
    run.fullscreen = settings.fullscreen;
    run.scale = settings.scale;
    run.vsync = settings.vsync;
    run.seed = options.seed;
    gate.SetBindings(settings.bindings);
    gate.SetPauseOnFocusLoss(settings.pauseOnFocusLoss);
}

void PlayerContext::TakeCommandLine() {
    if (options.scale >= 0) {
        settings.scale = options.scale;
    }
    if (options.fullscreen >= 0) {
        settings.fullscreen = options.fullscreen != 0;
    }
    // For this run only: never saved as the player's choice.
    settingsFile_.Unchanged(settings);
}

void PlayerContext::Start() {
    if (!settingsFound_ && !options.configFolder.empty()) {
        // A first start: the largest whole scale whose window fits the screen, written down at
        // once.
        int width = 0;
        int height = 0;
        GetWindowRoom(&width, &height);
        settingsFile_.Unchanged(shell::Settings{});
        settings = shell::FirstStartSettings(width, height);
        SaveSettingsFile();
        TakeCommandLine();
        SetWindowScale(settings.scale);
    }
    font = MakeFont(assets::kFontFamily, 24, 1, 3, -1, 0);
    smallFont = MakeFont(assets::kFontFamily, 18, 1, 3, -1, 0);
    fullscreenSeen = IsFullscreen();
    sounds->StartSounds();
    ApplySettings(settings, false, true);
}

void PlayerContext::ApplySettings(const shell::Settings& next, bool save, bool force) {
    const shell::Settings before = settings;
    settings = next;
    if (force || next.mute != before.mute || next.musicVolume != before.musicVolume) {
        SetSoundVolume(next.mute ? 0 : next.musicVolume * 100 / shell::kMaxMusicVolume);
        SetWindowTitle(next.mute ? "Velkaronde (muted)" : "Velkaronde");
    }
    if (force || next.mute != before.mute || next.effectsVolume != before.effectsVolume) {
        sounds->ApplyVolume(next);
    }
    if (next.fullscreen != IsFullscreen()) {
        SetWindowed(!next.fullscreen);
    }
    fullscreenSeen = IsFullscreen(); // a host that cannot go full screen changes nothing
    if (!force && next.scale != before.scale) {
        SetWindowScale(next.scale);
    }
    if (!force && next.vsync != before.vsync) {
        Note("Vsync changes at the next start");
    }
    gate.SetPauseOnFocusLoss(next.pauseOnFocusLoss);
    gate.SetBindings(next.bindings);
    if (settingsMenu != nullptr) {
        // What M or F11 changed shows in the menu, and its next change starts from there.
        settingsMenu->Follow(settings);
    }
    if (save) {
        SaveSettingsFile();
    }
}

void PlayerContext::SaveSettingsFile() {
    if (options.configFolder.empty()) {
        return;
    }
    std::string error;
    const std::string path = shell::SettingsPath(options.configFolder);
    if (!settingsFile_.Save(settings, &error)) {
        LogWarning("cannot save the settings in %s: %s", path.c_str(), error.c_str());
    }
}

void PlayerContext::TakeScreenshot() {
    namespace fs = std::filesystem;
    screenshotPending = false;
    std::string folder = options.picturesFolder;
    if (folder.empty()) {
        if (options.dataHome.empty()) {
            Note("No folder for screenshots");
            return;
        }
        folder = options.dataHome + "/screenshots";
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string name = shell::StampedName("velkaronde-", std::time(nullptr), ".png",
                                                [&folder](const std::string& n) {
                                                    std::error_code e;
                                                    return fs::exists(folder + "/" + n, e);
                                                });
    const std::string path = folder + "/" + name;
    Note(SaveDrawnFrame(path.c_str()) == 0 ? "Saved to " + ShortFolder(folder) + "/" + name
                                           : "Could not save the screenshot in " + folder);
}

void PlayerContext::Unpause() {
    if (wasPaused) {
        PauseSounds(false);
        wasPaused = false;
    }
}
