#include "shell/SettingsMenu.h"

#include <algorithm>

namespace shell {

namespace {

constexpr int kKeyBackspace = 0x0E;
constexpr int kKeyDelete = 0xD3;

std::string Joined(const std::vector<int>& codes, bool pad) {
    if (codes.empty()) {
        return "none";
    }
    std::string out;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        out += i != 0 ? ", " : "";
        out += pad ? PadButtonName(static_cast<PadButton>(codes[i])) : KeyName(codes[i]);
    }
    return out;
}

const char* OnOff(bool on) {
    return on ? "on" : "off";
}

} // namespace

SettingsMenu::Result SettingsMenu::Press(MenuInput input) {
    switch (input) {
    case MenuInput::Up:
    case MenuInput::Down: {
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
        const std::vector<int>& codes = KeyRow()
                                            ? settings_.bindings.Keys(static_cast<Action>(row_))
                                            : settings_.bindings.Buttons(RowPadAction());
        // The second column of an action with one binding adds a second.
        column_ = std::min(column_, static_cast<int>(codes.size()));
        waiting_ = true;
        promptFrames_ = 0;
        if (KeyRow()) {
            message_ = KeyPrompt(static_cast<Action>(row_), column_).Text();
        } else {
            message_ =
                std::string(column_ == 0 ? "Press a button for " : "Press a second button for ") +
                ActionTitle(RowPadAction()) + " (Esc cancels, Backspace clears)";
        }
        return {};
    }
    if (row_ == static_cast<int>(Row::Done)) {
        return {false, true};
    }
    return ChangeValue(1);
}

SettingsMenu::Result SettingsMenu::ChangeValue(int step) {
    const Settings before = settings_;
    switch (static_cast<Row>(row_)) {
    case Row::MusicVolume:
        settings_.musicVolume =
            std::max(0, std::min(kMaxMusicVolume, settings_.musicVolume + step));
        break;
    case Row::EffectsVolume:
        settings_.effectsVolume =
            std::max(0, std::min(kMaxEffectsVolume, settings_.effectsVolume + step));
        break;
    case Row::Scale:
        // 1, 2, ... as far as the screen holds, fit, and round again.
        settings_.scale = std::min(settings_.scale, maxScale_);
        settings_.scale = (settings_.scale + step + maxScale_ + 1) % (maxScale_ + 1);
        break;
    case Row::Mute:
        settings_.mute = !settings_.mute;
        break;
    case Row::Fullscreen:
        settings_.fullscreen = !settings_.fullscreen;
        break;
    case Row::Vsync:
        settings_.vsync = !settings_.vsync;
        break;
    case Row::PauseOnFocusLoss:
        settings_.pauseOnFocusLoss = !settings_.pauseOnFocusLoss;
        break;
    case Row::Overlays:
        settings_.overlays = !settings_.overlays;
        break;
    case Row::HurtFlash:
        settings_.hurtFlash = !settings_.hurtFlash;
        break;
    case Row::HighContrastClock:
        settings_.highContrastClock = !settings_.highContrastClock;
        break;
    case Row::Splits:
        // Off, compact, full, and round again.
        settings_.splits =
            static_cast<SplitsPanel>((static_cast<int>(settings_.splits) + step + 3) % 3);
        break;
    case Row::Ghost:
        settings_.ghost = !settings_.ghost;
        break;
    default:
        break;
    }
    message_.clear();
    return {settings_ != before, false};
}

SettingsMenu::Result SettingsMenu::Finish(const RebindOutcome& outcome) {
    waiting_ = false;
    message_ = outcome.message;
    return {outcome.kind == RebindOutcome::Bound, false};
}

SettingsMenu::Result SettingsMenu::PressKey(int scanCode) {
    if (!waiting_) {
        return {};
    }
    if (scanCode == kKeyBackspace || scanCode == kKeyDelete) {
        return ClearSlot();
    }
    if (!KeyRow()) {
        // A pad prompt listens to the pad; only Esc and Backspace reach it from the keyboard.
        return scanCode == kKeyEscape ? CancelPrompt() : Result{};
    }
    const Action action = static_cast<Action>(row_);
    return Finish(KeyPrompt(action, column_).Press(settings_.bindings, scanCode));
}

SettingsMenu::Result SettingsMenu::PressButton(PadButton button) {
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
        return Finish(ClearKey(settings_.bindings, static_cast<Action>(row_), column_));
    }
    return Finish(ClearButton(settings_.bindings, RowPadAction(), column_));
}

void SettingsMenu::Tick() {
    if (waiting_ && PadRow() && ++promptFrames_ >= kPromptFrames) {
        waiting_ = false;
        message_ = "No button came; nothing changed";
    }
}

bool SettingsMenu::Hidden(int row) const {
    return std::find(hidden_.begin(), hidden_.end(), static_cast<Row>(row)) != hidden_.end();
}

int SettingsMenu::CurrentLine() const {
    int line = 0;
    for (int row = 0; row < row_; ++row) {
        line += Hidden(row) ? 0 : 1;
    }
    return line;
}

std::vector<std::pair<std::string, std::string>> SettingsMenu::Lines() const {
    const Settings& s = settings_;
    std::vector<std::pair<std::string, std::string>> lines;
    lines.reserve(static_cast<std::size_t>(kRowCount));
    for (int a = 0; a < kActionCount; ++a) {
        lines.emplace_back(ActionTitle(static_cast<Action>(a)),
                           Joined(s.bindings.keys[static_cast<std::size_t>(a)], false));
    }
    constexpr const char* kPadLabels[kPadActionCount] = {"Pad Jump", "Pad Shoot", "Pad save state",
                                                         "Pad load state"};
    for (int a = 0; a < kPadActionCount; ++a) {
        lines.emplace_back(kPadLabels[a],
                           Joined(s.bindings.pad[static_cast<std::size_t>(a)], true));
    }
    lines.emplace_back("Music volume", std::to_string(s.musicVolume));
    lines.emplace_back("Effects volume", std::to_string(s.effectsVolume));
    lines.emplace_back("Mute", OnOff(s.mute));
    lines.emplace_back("Window scale",
                       s.scale == kScaleFit ? "fit" : std::to_string(s.scale) + "x");
    lines.emplace_back("Fullscreen", OnOff(s.fullscreen));
    lines.emplace_back("Vsync", OnOff(s.vsync));
    lines.emplace_back("Pause when away", OnOff(s.pauseOnFocusLoss));
    lines.emplace_back("Overlays", OnOff(s.overlays));
    lines.emplace_back("Hurt flash", OnOff(s.hurtFlash));
    lines.emplace_back("Clear clock", OnOff(s.highContrastClock));
    lines.emplace_back("Splits", SplitsName(s.splits));
    lines.emplace_back("Ghost", OnOff(s.ghost));
    lines.emplace_back("Done", "");
    for (int row = kRowCount - 1; row >= 0; --row) {
        if (Hidden(row)) {
            lines.erase(lines.begin() + row);
        }
    }
    return lines;
}

} // namespace shell
