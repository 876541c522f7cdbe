// The settings menu, without drawing: one row per setting, changed in place. Up and down pick a
// row; on a key or pad row left and right pick the first or second binding and choosing asks for
// a key or button ("Press a key for Jump...": Esc or the pad's Start cancels, Backspace, Delete
// or the pad's Back takes that binding away, for saving and loading a state the last one too; a
// pad prompt gives up by itself after ten seconds, as there may be no pad at all); on a value
// row left and right (or choosing) change it. Going back closes the menu. The caller saves and
// applies Current() whenever a press reports a change, and hands the menu the live settings
// (Follow) whenever they change outside it (M, F11).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/PauseMenu.h"
#include "shell/Settings.h"
#include "shell/SettingsTable.h"

namespace shell {

class SettingsMenu {
  public:
    // One row per setting, in the settings table's order, then Done.
    using Row = MenuRow;
    static constexpr int kRowCount = kSettingCount + 1;

    struct Result {
        bool changed = false; // Current() differs from before the press
        bool close = false;   // back to the pause menu
    };

    // `maxScale`: the largest whole window scale the screen holds; the scale row offers 1 to it
    // and "fit". `hidden`: rows the host has no use for (the page has no window scale or vsync);
    // the cursor passes over them and Lines() leaves them out.
    explicit SettingsMenu(const Settings& settings, int maxScale = kMaxScale,
                          std::vector<Row> hidden = {})
        : settings_(settings), maxScale_(maxScale < 1           ? 1
                                         : maxScale > kMaxScale ? kMaxScale
                                                                : maxScale),
          hidden_(std::move(hidden)) {}

    // The settings as they are now, changed outside the menu (M mutes, F11 leaves fullscreen):
    // the rows show them and the next change starts from them.
    void Follow(const Settings& live) { settings_ = live; }
    // Once a frame: a pad prompt nobody answers gives up after kPromptFrames.
    void Tick();
    static constexpr int kPromptFrames = 600;

    // While no prompt is open.
    Result Press(MenuInput input);
    // While a prompt is open, every key press goes here (Z and X included: they may be the key
    // being bound), and every pad button to PressButton.
    bool Waiting() const { return waiting_; }
    Result PressKey(int scanCode);
    Result PressButton(PadButton button);
    // For a prompt, the pad's Start cancels it as Esc does, and its Back takes the binding away
    // as Backspace does.
    Result CancelPrompt();
    Result ClearSlot();

    Row CurrentRow() const { return static_cast<Row>(row_); }
    // A key or pad row, whose two columns are the first and second binding.
    bool BindingRow() const { return KeyRow() || PadRow(); }
    // The current row's place among Lines().
    int CurrentLine() const;
    int Column() const { return column_; }
    const Settings& Current() const { return settings_; }
    // The prompt while waiting, else what the last change said ("X moved from Shoot to
    // Jump", a refusal), else "".
    const std::string& Message() const { return message_; }
    // Each row as the overlay shows it: its label and its value ("Jump", "Z, Space").
    std::vector<std::pair<std::string, std::string>> Lines() const;

  private:
    bool KeyRow() const { return Is(SettingKind::Keys); }
    bool PadRow() const { return Is(SettingKind::Buttons); }
    bool Is(SettingKind kind) const {
        return row_ < kSettingCount && SettingRows()[row_].kind == kind;
    }
    Action RowAction() const { return static_cast<Action>(SettingRows()[row_].action); }
    PadAction RowPadAction() const { return static_cast<PadAction>(SettingRows()[row_].action); }
    int StepChoice(const SettingRow& row, int value, int step) const;
    Result Finish(const RebindOutcome& outcome);
    Result ChangeValue(int step);
    bool Hidden(int row) const;

    Settings settings_;
    int maxScale_;
    int promptFrames_ = 0;
    int row_ = 0;
    int column_ = 0;
    bool waiting_ = false;
    std::string message_;
    std::vector<Row> hidden_;
};

} // namespace shell
