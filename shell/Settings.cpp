#include "shell/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>

#include "shell/TomlText.h"
#include "shell/UserFiles.h"

namespace shell {

namespace {

using toml_text::Hex;
using toml_text::Where;

constexpr const char* kKeyNames[kActionCount] = {"left", "right", "jump", "shoot"};
constexpr const char* kPadNames[kPadActionCount] = {"jump", "shoot", "save_state", "load_state"};
constexpr bool kKeysMayBeEmpty[kActionCount] = {false, false, false, false};
constexpr bool kPadMayBeEmpty[kPadActionCount] = {
    ActionMayBeEmpty(PadAction::Jump), ActionMayBeEmpty(PadAction::Shoot),
    ActionMayBeEmpty(PadAction::SaveState), ActionMayBeEmpty(PadAction::LoadState)};

std::string KeysValue(const std::vector<int>& codes) {
    std::string out = "[";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        out += (i != 0 ? ", " : "") + Hex(codes[i]);
    }
    return out + "]";
}

std::string KeysComment(const std::vector<int>& codes) {
    std::string out;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        out += (i != 0 ? ", " : "") + KeyName(codes[i]);
    }
    return out;
}

std::string ButtonsValue(const std::vector<int>& buttons) {
    std::string out = "[";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        out += (i != 0 ? ", \"" : "\"") +
               std::string(PadButtonName(static_cast<PadButton>(buttons[i]))) + "\"";
    }
    return out + "]";
}

std::string ScaleValue(int scale) {
    return scale == kScaleFit ? "\"fit\"" : std::to_string(scale);
}

std::string Bool(bool b) {
    return b ? "true" : "false";
}

using ReadCode = std::function<bool(const toml::node&, int*, std::string*)>;

// One or two codes (or none, where `mayBeEmpty`), none twice; `read` turns an element into a
// code or explains why not.
bool ReadCodes(const toml::node& value, bool mayBeEmpty, std::vector<int>* codes, std::string* why,
               const ReadCode& read) {
    const toml::array* list = value.as_array();
    if (list == nullptr) {
        *why = "expected a list such as [0x2C] or [0x2C, 0x39]";
        return false;
    }
    if ((list->empty() && !mayBeEmpty) || list->size() > kMaxCodesPerAction) {
        *why = mayBeEmpty ? "takes none, one or two" : "takes one or two";
        return false;
    }
    std::vector<int> out;
    for (const toml::node& element : *list) {
        int code = 0;
        if (!read(element, &code, why)) {
            return false;
        }
        if (std::find(out.begin(), out.end(), code) != out.end()) {
            *why = "names the same one twice";
            return false;
        }
        out.push_back(code);
    }
    *codes = out;
    return true;
}

bool ReadKey(const toml::node& element, int* code, std::string* why) {
    const auto value = element.value<std::int64_t>();
    if (!value) {
        *why = "a key is a scan code such as 0x2C";
        return false;
    }
    if (*value < 0 || *value > 0xFF || !IsKnownKey(static_cast<int>(*value))) {
        *why = "no key has the scan code " + std::to_string(*value);
        return false;
    }
    if (IsReservedKey(static_cast<int>(*value))) {
        *why = ReservedKeyReason(static_cast<int>(*value));
        return false;
    }
    *code = static_cast<int>(*value);
    return true;
}

bool ReadButton(const toml::node& element, int* code, std::string* why) {
    const auto value = element.value<std::string>();
    PadButton button{};
    if (!value || !PadButtonFromName(*value, &button)) {
        *why = "a button is one of south, east, west, north, left_shoulder, right_shoulder";
        return false;
    }
    *code = static_cast<int>(button);
    return true;
}

// Reads one table of codes (keys or pad) into `codes`, each entry on its own; then, if two
// actions claim one code, the later entry goes back to its default, and if defaults still clash
// the whole table does. An action that may be empty (mayBeEmpty[a]) gives way instead: it keeps
// its default less the codes the actions before it hold, without a word when the file did not
// name it (a file from before it existed, whose player gave its button to another action).
template <std::size_t N>
void ReadBindingTable(const toml::table& table, const std::string& section,
                      const char* const* names, const bool* mayBeEmpty, const std::string& noun,
                      std::array<std::vector<int>, N>& codes,
                      const std::array<std::vector<int>, N>& defaults, const ReadCode& read,
                      const std::function<std::string(const std::vector<int>&)>& format,
                      const std::string& file, std::vector<std::string>* warnings) {
    std::array<const toml::node*, N> where{};
    for (const auto& [key, value] : table) {
        const std::string_view keyName = key.str(); // a lambda may not capture a binding in C++17
        const auto* name =
            std::find_if(names, names + N, [&](const char* n) { return keyName == n; });
        if (name == names + N) {
            warnings->push_back(Where(file, value) + "unknown entry " + section + "." +
                                std::string(key.str()) + "; left out");
            continue;
        }
        const auto index = static_cast<std::size_t>(name - names);
        std::string why;
        std::vector<int> read_codes;
        if (!ReadCodes(value, mayBeEmpty[index], &read_codes, &why, read)) {
            warnings->push_back(Where(file, value) + section + "." + names[index] + ": " + why +
                                "; using " + names[index] + " = " + format(defaults[index]));
            continue;
        }
        codes[index] = read_codes;
        where[index] = &value;
    }
    const auto heldBefore = [&codes](std::size_t a, int c) {
        for (std::size_t b = 0; b < a; ++b) {
            if (std::find(codes[b].begin(), codes[b].end(), c) != codes[b].end()) {
                return true;
            }
        }
        return false;
    };
    for (std::size_t a = 0; a < N; ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            const bool clash = std::any_of(codes[a].begin(), codes[a].end(), [&](int c) {
                return std::find(codes[b].begin(), codes[b].end(), c) != codes[b].end();
            });
            if (!clash) {
                continue;
            }
            std::vector<int> fallback = defaults[a];
            if (mayBeEmpty[a]) {
                fallback.erase(std::remove_if(fallback.begin(), fallback.end(),
                                              [&](int c) { return heldBefore(a, c); }),
                               fallback.end());
            }
            if (where[a] != nullptr || !mayBeEmpty[a]) {
                const std::string at = where[a] != nullptr ? Where(file, *where[a]) : file + ": ";
                warnings->push_back(at + section + "." + names[a] + " shares a " + noun + " with " +
                                    section + "." + names[b] + "; using " + names[a] + " = " +
                                    format(fallback));
            }
            codes[a] = fallback;
            break;
        }
    }
    for (std::size_t a = 0; a < N; ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            for (int c : codes[a]) {
                if (std::find(codes[b].begin(), codes[b].end(), c) != codes[b].end()) {
                    warnings->push_back(file + ": the " + section +
                                        " still clash; every one keeps its default");
                    codes = defaults;
                    return;
                }
            }
        }
    }
}

void ReadInt(const toml::node& value, const std::string& entry, int low, int high, int* out,
             const std::string& file, std::vector<std::string>* warnings) {
    const auto v = value.value_exact<std::int64_t>();
    if (v && *v >= low && *v <= high) {
        *out = static_cast<int>(*v);
        return;
    }
    warnings->push_back(Where(file, value) + entry + ": expected a whole number from " +
                        std::to_string(low) + " to " + std::to_string(high) + "; using " +
                        std::to_string(*out));
}

void ReadBool(const toml::node& value, const std::string& entry, bool* out, const std::string& file,
              std::vector<std::string>* warnings) {
    const auto v = value.value_exact<bool>();
    if (v) {
        *out = *v;
        return;
    }
    warnings->push_back(Where(file, value) + entry + ": expected true or false; using " +
                        Bool(*out));
}

void ReadSplits(const toml::node& value, SplitsPanel* out, const std::string& file,
                std::vector<std::string>* warnings) {
    const auto word = value.value_exact<std::string>();
    for (const SplitsPanel panel : {SplitsPanel::Off, SplitsPanel::Compact, SplitsPanel::Full}) {
        if (word && *word == SplitsName(panel)) {
            *out = panel;
            return;
        }
    }
    warnings->push_back(Where(file, value) +
                        "display.splits: expected \"off\", \"compact\" or \"full\"; using \"" +
                        SplitsName(*out) + "\"");
}

void ReadScale(const toml::node& value, int* out, const std::string& file,
               std::vector<std::string>* warnings) {
    const auto number = value.value_exact<std::int64_t>();
    const auto word = value.value_exact<std::string>();
    if (number && *number >= 1 && *number <= kMaxScale) {
        *out = static_cast<int>(*number);
    } else if (word && *word == "fit") {
        *out = kScaleFit;
    } else {
        warnings->push_back(Where(file, value) +
                            "window.scale: expected 1, 2, 3, 4 or \"fit\"; using " +
                            ScaleValue(*out));
    }
}

} // namespace

bool Settings::operator==(const Settings& o) const {
    return bindings == o.bindings && musicVolume == o.musicVolume && mute == o.mute &&
           scale == o.scale && fullscreen == o.fullscreen && vsync == o.vsync &&
           pauseOnFocusLoss == o.pauseOnFocusLoss && overlays == o.overlays &&
           effectsVolume == o.effectsVolume && hurtFlash == o.hurtFlash &&
           highContrastClock == o.highContrastClock && splits == o.splits && ghost == o.ghost;
}

const char* SplitsName(SplitsPanel panel) {
    switch (panel) {
    case SplitsPanel::Compact:
        return "compact";
    case SplitsPanel::Full:
        return "full";
    case SplitsPanel::Off:
        break;
    }
    return "off";
}

int LargestWindowScale(int roomWidth, int roomHeight) {
    int scale = kMaxScale;
    while (scale > 1 && (640 * scale > roomWidth || 480 * scale > roomHeight)) {
        --scale;
    }
    return scale;
}

Settings FirstStartSettings(int roomWidth, int roomHeight) {
    Settings settings;
    settings.scale = LargestWindowScale(roomWidth, roomHeight);
    return settings;
}

Settings ParseSettings(const std::string& text, const std::string& name,
                       std::vector<std::string>* warnings) {
    Settings s;
    const Settings defaults;
    const toml::table root = toml_text::ParseLeniently(text, name, warnings);
    for (const auto& [key, node] : root) {
        const std::string section(key.str());
        const toml::table* table = node.as_table();
        if (table == nullptr || (section != "keys" && section != "pad" && section != "sound" &&
                                 section != "window" && section != "display")) {
            warnings->push_back(Where(name, node) + "unknown entry " + section + "; left out");
            continue;
        }
        if (section == "keys") {
            ReadBindingTable(*table, section, kKeyNames, kKeysMayBeEmpty, "key", s.bindings.keys,
                             defaults.bindings.keys, ReadKey, KeysValue, name, warnings);
            continue;
        }
        if (section == "pad") {
            ReadBindingTable(*table, section, kPadNames, kPadMayBeEmpty, "button", s.bindings.pad,
                             defaults.bindings.pad, ReadButton, ButtonsValue, name, warnings);
            continue;
        }
        for (const auto& [entryKey, value] : *table) {
            const std::string entry = section + "." + std::string(entryKey.str());
            if (entry == "sound.music_volume") {
                ReadInt(value, entry, 0, kMaxMusicVolume, &s.musicVolume, name, warnings);
            } else if (entry == "sound.effects_volume") {
                ReadInt(value, entry, 0, kMaxEffectsVolume, &s.effectsVolume, name, warnings);
            } else if (entry == "sound.mute") {
                ReadBool(value, entry, &s.mute, name, warnings);
            } else if (entry == "window.scale") {
                ReadScale(value, &s.scale, name, warnings);
            } else if (entry == "window.fullscreen") {
                ReadBool(value, entry, &s.fullscreen, name, warnings);
            } else if (entry == "window.vsync") {
                ReadBool(value, entry, &s.vsync, name, warnings);
            } else if (entry == "window.pause_on_focus_loss") {
                ReadBool(value, entry, &s.pauseOnFocusLoss, name, warnings);
            } else if (entry == "display.overlays") {
                ReadBool(value, entry, &s.overlays, name, warnings);
            } else if (entry == "display.hurt_flash") {
                ReadBool(value, entry, &s.hurtFlash, name, warnings);
            } else if (entry == "display.high_contrast_clock") {
                ReadBool(value, entry, &s.highContrastClock, name, warnings);
            } else if (entry == "display.splits") {
                ReadSplits(value, &s.splits, name, warnings);
            } else if (entry == "display.ghost") {
                ReadBool(value, entry, &s.ghost, name, warnings);
            } else {
                warnings->push_back(Where(name, value) + "unknown entry " + entry + "; left out");
            }
        }
    }
    return s;
}

std::string SettingsText(const Settings& s) {
    std::string t;
    t += "# Velkaronde settings.\n"
         "#\n"
         "# The game writes this file whenever a setting changes in its Settings menu. You may\n"
         "# also edit it while the game is not running: a line the game cannot read is named in\n"
         "# a warning at start-up and that entry keeps its default. Delete the file to go back\n"
         "# to every default.\n"
         "\n"
         "[keys]\n"
         "# Keyboard keys as scan codes (the DirectInput numbering), one or two for each action;\n"
         "# a key serves one action only. Esc, P, M, F5, F8, F11 and F12 belong to the menu,\n"
         "# pause, mute, saving and loading a state in practice, fullscreen and screenshots and\n"
         "# cannot be taken. Some codes: 0xCB Left, 0xCD Right, 0xC8 Up, 0xD0 Down, 0x2C Z,\n"
         "# 0x2D X, 0x39 Space, 0x1E A, 0x20 D, 0x11 W, 0x1D Left Ctrl, 0x38 Left Alt,\n"
         "# 0x2A Left Shift.\n";
    for (int a = 0; a < kActionCount; ++a) {
        t += std::string(kKeyNames[a]) + " = " + KeysValue(s.bindings.keys[a]) + "  # " +
             KeysComment(s.bindings.keys[a]) + "\n";
    }
    t += "\n"
         "[pad]\n"
         "# Pad buttons by where they sit on the pad: south, east, west, north, left_shoulder,\n"
         "# right_shoulder; one or two for each action, a button serving one only. save_state\n"
         "# and load_state save and load a state in practice mode and may have none: [].\n"
         "# Start and Back open the pause menu.\n";
    for (int a = 0; a < kPadActionCount; ++a) {
        t += std::string(kPadNames[a]) + " = " + ButtonsValue(s.bindings.pad[a]) + "\n";
    }
    t += "\n[sound]\n";
    t += "music_volume = " + std::to_string(s.musicVolume) + "  # 0 (silent) to 10 (full)\n";
    t += "effects_volume = " + std::to_string(s.effectsVolume) +
         "  # the sound effects: 0 (silent) to 10 (full)\n";
    t += "mute = " + Bool(s.mute) + "  # music and effects; M switches it in play\n";
    t += "\n[window]\n";
    t += "scale = " + ScaleValue(s.scale) +
         "  # 1 to 4 times 640 x 480, or \"fit\": as large as the window or screen holds\n";
    t += "fullscreen = " + Bool(s.fullscreen) + "  # F11 or Alt+Enter switches it in play\n";
    t += "vsync = " + Bool(s.vsync) + "  # wait for the display's refresh where it runs at 60 Hz\n";
    t += "pause_on_focus_loss = " + Bool(s.pauseOnFocusLoss) +
         "  # pause when another window takes the keyboard\n";
    t += "\n[display]\n";
    t += "overlays = " + Bool(s.overlays) +
         "  # the shell's notes over the game's screens: best time, \"muted\", \"saved\"\n";
    t += "hurt_flash = " + Bool(s.hurtFlash) +
         "  # a short red flash at the screen's edges when the hero is hurt\n";
    t += "high_contrast_clock = " + Bool(s.highContrastClock) +
         "  # the clock as M:SS.cc, white on a dark panel\n";
    t += "splits = \"" + std::string(SplitsName(s.splits)) +
         "\"  # in play: \"off\", \"compact\" (this map against the best run) or \"full\" "
         "(the route so far)\n";
    t += "ghost = " + Bool(s.ghost) + "  # in play, the best run as a translucent ghost\n";
    return t;
}

LoadedSettings LoadSettings(const std::string& path) {
    LoadedSettings loaded;
    std::string text;
    int err = 0;
    std::string problem;
    if (!ReadWholeFile(path, &text, &err, kMostPlayerFileBytes, &problem)) {
        if (err != ENOENT) {
            loaded.warnings.push_back(path + ": cannot be read (" + problem +
                                      "); every entry keeps its default");
        }
        return loaded;
    }
    loaded.found = true;
    loaded.settings = ParseSettings(text, path, &loaded.warnings);
    return loaded;
}

bool SaveSettings(const std::string& path, const Settings& settings, std::string* error) {
    return WriteFileAtomically(path, SettingsText(settings), error);
}

Settings MergeChanges(const Settings& onDisk, const Settings& before, const Settings& now) {
    Settings out = onDisk;
    const auto take = [](auto& field, const auto& was, const auto& is) {
        if (is != was) {
            field = is;
        }
    };
    take(out.bindings.keys, before.bindings.keys, now.bindings.keys);
    take(out.bindings.pad, before.bindings.pad, now.bindings.pad);
    take(out.musicVolume, before.musicVolume, now.musicVolume);
    take(out.mute, before.mute, now.mute);
    take(out.scale, before.scale, now.scale);
    take(out.fullscreen, before.fullscreen, now.fullscreen);
    take(out.vsync, before.vsync, now.vsync);
    take(out.pauseOnFocusLoss, before.pauseOnFocusLoss, now.pauseOnFocusLoss);
    take(out.overlays, before.overlays, now.overlays);
    take(out.effectsVolume, before.effectsVolume, now.effectsVolume);
    take(out.hurtFlash, before.hurtFlash, now.hurtFlash);
    take(out.highContrastClock, before.highContrastClock, now.highContrastClock);
    take(out.splits, before.splits, now.splits);
    take(out.ghost, before.ghost, now.ghost);
    return out;
}

LoadedSettings SettingsFile::Load() {
    LoadedSettings loaded = LoadSettings(path_);
    before_ = loaded.settings;
    return loaded;
}

bool SettingsFile::Save(const Settings& now, std::string* error, Settings* written) {
    const std::filesystem::path path(path_);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const FolderLock lock(path.parent_path().string());
    // The file as another game may have left it; its warnings were given at the start (a
    // broken entry is written back as its default, as in any save).
    const Settings merged = MergeChanges(LoadSettings(path_).settings, before_, now);
    if (!SaveSettings(path_, merged, error)) {
        return false;
    }
    before_ = now;
    if (written != nullptr) {
        *written = merged;
    }
    return true;
}

std::string SettingsPath(const std::string& configFolder) {
    return configFolder + "/settings.toml";
}

LoadedSettings StartSettings(const std::string& configFolder, int desktopWidth, int desktopHeight) {
    if (configFolder.empty()) {
        return {};
    }
    const std::string path = SettingsPath(configFolder);
    LoadedSettings loaded = LoadSettings(path);
    if (loaded.found || !loaded.warnings.empty()) {
        return loaded;
    }
    loaded.settings = FirstStartSettings(desktopWidth, desktopHeight);
    std::string error;
    if (!SaveSettings(path, loaded.settings, &error)) {
        loaded.warnings.push_back(error + "; the settings will not be kept");
    }
    return loaded;
}

} // namespace shell
