/*
 * Turns menu input into changes to a copy of the settings, and turns that copy into label and
 * value lines for drawing. Press moves the cursor, steps a value or opens a binding prompt; while
 * the prompt waits, PressKey, PressButton, ClearSlot, CancelPrompt and Tick can end it. The open
 * prompt is nothing more than waiting_ with row_ and column_, so the cursor has to stay put until
 * it closes. Results tell the caller whether the settings changed and whether to close the menu.
 */
#include "shell/SettingsMenu.h"

#include <algorithm>

namespace shell {

namespace {

// PressKey takes both keys as clearing the slot, so neither can be bound from this menu.
constexpr int kKeyBackspace = 0x0E;
constexpr int kKeyDelete = 0xD3;

std::string Joined(const std::vector<int>& codes, bool pad) {
    if (codes.empty()) {
        return "none";
    }
    std::string out;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        out += i != 0 ? ", " : "";
        out += pad ? PadButtonLabel(static_cast<PadButton>(codes[i])) : KeyName(codes[i]);
    }
    return out;
}

// A row's value as the menu shows it: "Z, Space", "7", "on", "2x".
std::string Shown(const SettingRow& row, const Settings& s) {
    switch (row.kind) {
    case SettingKind::Keys:
        return Joined(s.bindings.keys[static_cast<std::size_t>(row.action)], false);
    case SettingKind::Buttons:
        return Joined(s.bindings.pad[static_cast<std::size_t>(row.action)], true);
    case SettingKind::Number:
        return std::to_string(row.get(s));
    case SettingKind::Toggle:
        return row.get(s) != 0 ? "on" : "off";
    case SettingKind::Choice:
        break;
    }
    // Only Choice rows get here; a value with no matching choice shows as an empty string.
    const SettingChoice* choice = row.FindChoice(row.get(s));
    return choice != nullptr ? choice->shown : "";
}

} // namespace

SettingsMenu::Result SettingsMenu::Press(MenuInput input) {
    switch (input) {
    case MenuInput::Up:
    case MenuInput::Down: {
        // Up adds kRowCount - 1 instead of subtracting 1, so the remainder never goes negative:
        // from row 0 it lands on the last row. The loop needs at least one row that is not hidden,
        // or it would not end.
        const int step = input == MenuInput::Up ? kRowCount - 1 : 1;
        do {
            row_ = (row_ + step) % kRowCount;
        } while (Hidden(row_));
        column_ = 0;
        return {};
    }
    case MenuInput::Back:
    case MenuInput::Pause:
        return {false, true};
    case MenuInput::Left:
    case MenuInput::Right:
        if (BindingRow()) {
            column_ = input == MenuInput::Left ? 0 : 1;
            return {};
        }
        return ChangeValue(input == MenuInput::Left ? -1 : 1);
    case MenuInput::Choose:
        break;
    }
    if (BindingRow()) {
        // The list's length caps the column: with no bindings yet, column 1 falls back to 0, so
        // the first slot is filled first.
        const std::vector<int>& codes = KeyRow() ? settings_.bindings.Keys(RowAction())
                                                 : settings_.bindings.Buttons(RowPadAction());
        // The second column of an action with one binding adds a second.
        column_ = std::min(column_, static_cast<int>(codes.size()));
        waiting_ = true;
        // Each prompt starts its own count; frames left from an earlier one would cut it short.
        promptFrames_ = 0;
        if (KeyRow()) {
            message_ = KeyPrompt(RowAction(), column_).Text();
        } else {
            message_ =
                std::string(column_ == 0 ? "Press a button for " : "Press a second button for ") +
                ActionTitle(RowPadAction()) + " (Esc cancels, Backspace clears)";
        }
        return {};
    }
    // Done has to be caught here, as ChangeValue ignores it and the menu would stay open.
    if (row_ == static_cast<int>(Row::Done)) {
        return {false, true};
    }
    return ChangeValue(1);
}

// Round the choices the menu offers: for window scales, those the screen holds (a larger one
// from the file counts as the largest it holds).
int SettingsMenu::StepChoice(const SettingRow& row, int value, int step) const {
    std::vector<int> offered;
    for (std::size_t i = 0; i < row.choiceCount; ++i) {
        if (!row.screenScales || row.choices[i].value <= maxScale_) {
            offered.push_back(row.choices[i].value);
        }
    }
    // kScaleFit is 0, so it passes the filter above and this cap unchanged.
    if (row.screenScales) {
        value = std::min(value, maxScale_);
    }
    const auto at = std::find(offered.begin(), offered.end(), value) - offered.begin();
    const auto count = static_cast<std::ptrdiff_t>(offered.size());
    // Adding count keeps a backward step from going negative: with three choices, stepping -1 from
    // the first gives (0 - 1 + 3) % 3 = 2, the last.
    return offered[static_cast<std::size_t>((at + step % count + count) % count)];
}

SettingsMenu::Result SettingsMenu::ChangeValue(int step) {
    message_.clear();
    // Left and right on Done reach this point, and Done has no entry in SettingRows() to index.
    if (row_ >= kSettingCount || BindingRow()) {
        return {};
    }
    const SettingRow& row = SettingRows()[row_];
    const int before = row.get(settings_);
    int after = before;
    switch (row.kind) {
    case SettingKind::Number:
        after = std::max(row.low, std::min(row.high, before + step));
        break;
    case SettingKind::Toggle:
        after = before != 0 ? 0 : 1;
        break;
    default:
        after = StepChoice(row, before, step);
        break;
    }
    row.set(settings_, after);
    // A number already at its limit reports no change: at a high of 10, a step up is clamped back
    // to 10.
    return {after != before, false};
}

SettingsMenu::Result SettingsMenu::Finish(const RebindOutcome& outcome) {
    waiting_ = false;
    message_ = outcome.message;
    // Any outcome closes the prompt and shows its message, but only Bound reports a change for the
    // caller to save.
    return {outcome.kind == RebindOutcome::Bound, false};
}

SettingsMenu::Result SettingsMenu::PressKey(int scanCode) {
    if (!waiting_) {
        return {};
    }
    // Tested before the row kind, so both keys clear pad bindings as well.
    if (scanCode == kKeyBackspace || scanCode == kKeyDelete) {
        return ClearSlot();
    }
    if (!KeyRow()) {
        // A pad prompt listens to the pad; only Esc and Backspace reach it from the keyboard.
        return scanCode == kKeyEscape ? CancelPrompt() : Result{};
    }
    return Finish(KeyPrompt(RowAction(), column_).Press(settings_.bindings, scanCode));
}

SettingsMenu::Result SettingsMenu::PressButton(PadButton button) {
    // A pad button during a key prompt is ignored and the prompt stays open.
    if (!waiting_ || !PadRow()) {
        return {};
    }
    return Finish(BindButton(settings_.bindings, RowPadAction(), column_, button));
}

SettingsMenu::Result SettingsMenu::CancelPrompt() {
    waiting_ = false;
    message_.clear();
    return {};
}

SettingsMenu::Result SettingsMenu::ClearSlot() {
    if (!waiting_) {
        return {};
    }
    if (KeyRow()) {
        return Finish(ClearKey(settings_.bindings, RowAction(), column_));
    }
    return Finish(ClearButton(settings_.bindings, RowPadAction(), column_));
}

void SettingsMenu::Tick() {
    // The count advances only for a pad prompt, so a key prompt waits without limit.
    if (waiting_ && PadRow() && ++promptFrames_ >= kPromptFrames) {
        waiting_ = false;
        message_ = "No button came; nothing changed";
    }
}

bool SettingsMenu::Hidden(int row) const {
    return std::find(hidden_.begin(), hidden_.end(), static_cast<Row>(row)) != hidden_.end();
}

int SettingsMenu::CurrentLine() const {
    // Counts the visible rows above the cursor: on row 3 with row 1 hidden, the line is 2. It must
    // skip the same rows as Lines(), or the highlight would drift.
    int line = 0;
    for (int row = 0; row < row_; ++row) {
        line += Hidden(row) ? 0 : 1;
    }
    return line;
}

std::vector<std::pair<std::string, std::string>> SettingsMenu::Lines() const {
    std::vector<std::pair<std::string, std::string>> lines;
    lines.reserve(static_cast<std::size_t>(kRowCount));
    for (int row = 0; row < kSettingCount; ++row) {
        if (!Hidden(row)) {
            const SettingRow& setting = SettingRows()[row];
            lines.emplace_back(setting.label, Shown(setting, settings_));
        }
    }
    if (!Hidden(static_cast<int>(Row::Done))) {
        lines.emplace_back("Done", "");
    }
    return lines;
}

} // namespace shell
