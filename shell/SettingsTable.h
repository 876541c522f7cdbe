// Every setting once: where settings.toml keeps it (its table and key, the comment written with
// it), its default, its range or choices, and its row in the Settings menu with the row's label.
// Reading and writing the file, the defaults, comparing and merging settings, and the menu's
// rows all go by this table, so the file and the menu cannot disagree about a setting.
#pragma once

#include <cstddef>

#include "shell/Settings.h"

namespace shell {

// The Settings menu's rows from the top: one per setting, in the table's order, then Done.
enum class MenuRow {
    Left,
    Right,
    Jump,
    Shoot,
    PadJump,
    PadShoot,
    PadSaveState,
    PadLoadState,
    MusicVolume,
    EffectsVolume,
    Mute,
    Scale,
    Fullscreen,
    Vsync,
    PauseOnFocusLoss,
    Overlays,
    HurtFlash,
    HighContrastClock,
    Splits,
    Ghost,
    Done,
};
constexpr int kSettingCount = static_cast<int>(MenuRow::Done);

enum class SettingKind {
    Keys,    // an Action's keys: one or two
    Buttons, // a PadAction's pad buttons: one or two (none for those that may have none)
    Number,  // a whole number from `low` to `high`; the menu steps it and stops at the ends
    Toggle,  // true or false; the menu shows on or off and flips it
    Choice,  // one of `choices`; the menu goes round them
};

struct SettingChoice {
    int value;
    const char* word;  // in the file: written bare when it is a number ("2"), else quoted
    const char* shown; // in the menu
};

struct SettingRow {
    MenuRow row;
    const char* label;   // the menu's
    const char* section; // settings.toml's table
    const char* key;
    const char* comment; // written after the entry; "" for none
    SettingKind kind;
    int action;   // Keys and Buttons: the Action or PadAction (their defaults are Bindings')
    int fallback; // the default: Number's value, Toggle's 0 or 1, Choice's value
    int low;      // Number's range
    int high;
    const SettingChoice* choices; // Choice's, in the menu's order
    std::size_t choiceCount;
    // Choice: the values are window scales, and the menu offers only those the screen holds.
    bool screenScales;
    // Number, Toggle and Choice: the value in the settings.
    int (*get)(const Settings&);
    void (*set)(Settings&, int);

    bool Binding() const { return kind == SettingKind::Keys || kind == SettingKind::Buttons; }
    // The choice holding `value`; null when none does.
    const SettingChoice* FindChoice(int value) const;
};

// The rows in the menu's order, kSettingCount of them.
const SettingRow* SettingRows();
const SettingRow& RowOf(MenuRow row);

// settings.toml's tables in the order the file has them, each with the comment written under
// its header ("" for none).
struct SettingSection {
    const char* name;
    const char* comment;
};
constexpr int kSectionCount = 5;
const SettingSection* SettingSections();

} // namespace shell
