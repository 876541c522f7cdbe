/*
 * Holds the settings as one table fixed at build time and hands out pointers and references into
 * it. A helper for each kind of row fills the fields that kind uses and gives the rest neutral
 * values. Rows with a value also carry a getter and a setter made from a member of Settings, so a
 * caller can handle them all as int. The assertions tie the table to MenuRow, and lookup by row
 * rests on them.
 */
#include "shell/SettingsTable.h"

#include <type_traits>

namespace shell {

namespace {

// Each member given as Field makes a function of its own, so a plain function pointer in the row
// is enough to reach it.
template <auto Field> int Get(const Settings& s) {
    return static_cast<int>(s.*Field);
}

// The value is stored unchecked: apply the row's range or choices before the call. Type drops the
// reference that decltype gives for s.*Field, so the cast makes a value of the member's own type;
// for a bool, anything but 0 is true.
template <auto Field> void Set(Settings& s, int value) {
    using Type = std::remove_reference_t<decltype(s.*Field)>;
    s.*Field = static_cast<Type>(value);
}

constexpr SettingChoice kScales[] = {
    {1, "1", "1x"}, {2, "2", "2x"}, {3, "3", "3x"}, {4, "4", "4x"}, {kScaleFit, "fit", "fit"},
};
// Counts the entries only: 1 to 4 and fit make 5, so kMaxScale must be 4.
static_assert(sizeof kScales / sizeof kScales[0] == kMaxScale + 1, "every scale and fit");

constexpr SettingChoice kSplitsPanels[] = {
    {static_cast<int>(SplitsPanel::Off), "off", "off"},
    {static_cast<int>(SplitsPanel::Compact), "compact", "compact"},
    {static_cast<int>(SplitsPanel::Full), "full", "full"},
};

// A binding has no single int to read or write, so get and set are null: ask Binding() before
// calling them. The fallback of 0 is a filler too.
constexpr SettingRow Keys(MenuRow row, const char* label, const char* key, Action action) {
    return {row,
            label,
            "keys",
            key,
            "",
            SettingKind::Keys,
            static_cast<int>(action),
            0,
            0,
            0,
            nullptr,
            0,
            false,
            nullptr,
            nullptr};
}

// Action and PadAction share one int field, so kind must be read before the number is cast back.
constexpr SettingRow Buttons(MenuRow row, const char* label, const char* key, PadAction action) {
    return {row,
            label,
            "pad",
            key,
            "",
            SettingKind::Buttons,
            static_cast<int>(action),
            0,
            0,
            0,
            nullptr,
            0,
            false,
            nullptr,
            nullptr};
}

template <auto Field>
constexpr SettingRow Number(MenuRow row, const char* label, const char* section, const char* key,
                            int fallback, int low, int high, const char* comment) {
    return {row, label, section, key, comment, SettingKind::Number, 0,         fallback,
            low, high,  nullptr, 0,   false,   Get<Field>,          Set<Field>};
}

template <auto Field>
constexpr SettingRow Toggle(MenuRow row, const char* label, const char* section, const char* key,
                            bool fallback, const char* comment) {
    return {row, label, section, key, comment, SettingKind::Toggle, 0,         fallback ? 1 : 0,
            0,   1,     nullptr, 0,   false,   Get<Field>,          Set<Field>};
}

// N comes from the array, 5 for kScales and 3 for kSplitsPanels, so the count follows an added
// choice. The row keeps only a pointer, so the array must live as long as the table.
template <auto Field, std::size_t N>
constexpr SettingRow Choice(MenuRow row, const char* label, const char* section, const char* key,
                            int fallback, const SettingChoice (&choices)[N], bool screenScales,
                            const char* comment) {
    return {row, label, section, key, comment,      SettingKind::Choice, 0,         fallback,
            0,   0,     choices, N,   screenScales, Get<Field>,          Set<Field>};
}

using S = Settings;

// A new setting needs its enumerator in MenuRow and a row at the same place here. "jump" occurs
// under both "keys" and "pad", so a key names a row only together with its section. The notes
// spell out limits as text, so a changed constant needs its note changed too.
constexpr SettingRow kRows[] = {
    Keys(MenuRow::Left, "Left", "left", Action::Left),
    Keys(MenuRow::Right, "Right", "right", Action::Right),
    Keys(MenuRow::Jump, "Jump", "jump", Action::Jump),
    Keys(MenuRow::Shoot, "Shoot", "shoot", Action::Shoot),
    Buttons(MenuRow::PadJump, "Pad Jump", "jump", PadAction::Jump),
    Buttons(MenuRow::PadShoot, "Pad Shoot", "shoot", PadAction::Shoot),
    Buttons(MenuRow::PadSaveState, "Pad save state", "save_state", PadAction::SaveState),
    Buttons(MenuRow::PadLoadState, "Pad load state", "load_state", PadAction::LoadState),
    Number<&S::musicVolume>(MenuRow::MusicVolume, "Music volume", "sound", "music_volume",
                            kMaxMusicVolume, 0, kMaxMusicVolume, "0 (silent) to 10 (full)"),
    Number<&S::effectsVolume>(MenuRow::EffectsVolume, "Effects volume", "sound", "effects_volume",
                              7, 0, kMaxEffectsVolume,
                              "the sound effects: 0 (silent) to 10 (full)"),
    Toggle<&S::mute>(MenuRow::Mute, "Mute", "sound", "mute", false,
                     "music and effects; M switches it in play"),
    Choice<&S::scale>(MenuRow::Scale, "Window scale", "window", "scale", 1, kScales, true,
                      "1 to 4 times 640 x 480, or \"fit\": as large as the window or screen "
                      "holds"),
    Toggle<&S::fullscreen>(MenuRow::Fullscreen, "Fullscreen", "window", "fullscreen", false,
                           "F11 or Alt+Enter switches it in play"),
    Toggle<&S::vsync>(MenuRow::Vsync, "Vsync", "window", "vsync", true,
                      "wait for the display's refresh where it runs at 60 Hz"),
    Toggle<&S::pauseOnFocusLoss>(MenuRow::PauseOnFocusLoss, "Pause when away", "window",
                                 "pause_on_focus_loss", true,
                                 "pause when another window takes the keyboard"),
    Toggle<&S::overlays>(MenuRow::Overlays, "Overlays", "display", "overlays", true,
                         "the shell's notes over the game's screens: best time, \"muted\", "
                         "\"saved\""),
    Toggle<&S::hurtFlash>(MenuRow::HurtFlash, "Hurt flash", "display", "hurt_flash", true,
                          "a short red flash at the screen's edges when the hero is hurt"),
    Toggle<&S::highContrastClock>(MenuRow::HighContrastClock, "Clear clock", "display",
                                  "high_contrast_clock", false,
                                  "the clock as M:SS.cc, white on a dark panel"),
    Choice<&S::splits>(MenuRow::Splits, "Splits", "display", "splits",
                       static_cast<int>(SplitsPanel::Off), kSplitsPanels, false,
                       "in play: \"off\", \"compact\" (this map against the best run) or \"full\" "
                       "(the route so far)"),
    Toggle<&S::ghost>(MenuRow::Ghost, "Ghost", "display", "ghost", true,
                      "in play, the best run as a translucent ghost"),
};
static_assert(sizeof kRows / sizeof kRows[0] == kSettingCount, "one row for each setting");

// With Jump and Shoot swapped, index 2 would hold Shoot, which is 3, and the result would be
// false.
constexpr bool InMenuOrder() {
    for (int i = 0; i < kSettingCount; ++i) {
        if (kRows[i].row != static_cast<MenuRow>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(InMenuOrder(), "the rows in the menu's order");

// Each row's section must spell one of these names; the assertion below checks only how many there
// are.
constexpr SettingSection kSections[] = {
    {"keys",
     "# Keyboard keys by the names the Settings menu shows, in any case; one or two for each\n"
     "# action, a key serving one only. Esc, P, M, F5, F8, F11 and F12 belong to the menu,\n"
     "# pause, mute, saving and loading a state in practice, fullscreen and screenshots and\n"
     "# cannot be taken. Some names: Left, Right, Up, Down, Z, X, Space, A, D, W, Left Ctrl,\n"
     "# Right Ctrl, Left Alt, Left Shift, Enter, Tab, Keypad 0 to Keypad 9, F1 to F10.\n"},
    {"pad", "# Pad buttons by where they sit on the pad: south, east, west, north, left_shoulder,\n"
            "# right_shoulder; one or two for each action, a button serving one only. save_state\n"
            "# and load_state save and load a state in practice mode and may have none: [].\n"
            "# Start and Back open the pause menu.\n"},
    {"sound", ""},
    {"window", ""},
    {"display", ""},
};
static_assert(sizeof kSections / sizeof kSections[0] == kSectionCount, "every table");

} // namespace

// Rows of other kinds have a choiceCount of 0, so the loop ends before their null choices is
// touched and the result is null.
const SettingChoice* SettingRow::FindChoice(int value) const {
    for (std::size_t i = 0; i < choiceCount; ++i) {
        if (choices[i].value == value) {
            return &choices[i];
        }
    }
    return nullptr;
}

const SettingRow* SettingRows() {
    return kRows;
}

// The enum value is the index. Done is 20, one past the last row, and must not be passed.
const SettingRow& RowOf(MenuRow row) {
    return kRows[static_cast<int>(row)];
}

const SettingSection* SettingSections() {
    return kSections;
}

} // namespace shell
