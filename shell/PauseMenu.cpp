/*
 * Turns key presses and pad bits into a small set of menu inputs, and runs the pause menu as a
 * state machine over a screen and a cursor. A caller maps a raw code to a MenuInput, hands it to
 * Press and acts on the Outcome; the menu itself does not load, quit or toggle anything. Title and
 * Items are built afresh from the same state, so they must be asked again after Press or
 * SetPractice. The cursor wraps by ItemCount, which has to agree with the length of the list Items
 * returns.
 */
#include "shell/PauseMenu.h"

#include <algorithm>
#include <utility>

#include "shell/KeyNames.h"

namespace shell {

namespace {

constexpr int kKeyBackspace = 0x0E;
constexpr int kKeyPadEnter = 0x9C;

bool Holds(const Bindings& bindings, Action action, int scanCode) {
    const std::vector<int>& keys = bindings.Keys(action);
    return std::find(keys.begin(), keys.end(), scanCode) != keys.end();
}

} // namespace

bool MenuInputFromKey(int scanCode, MenuInput* input) {
    return MenuInputFromKey(scanCode, Bindings{}, input);
}

bool MenuInputFromKey(int scanCode, const Bindings& bindings, MenuInput* input) {
    // The first row that holds the key wins, so a key on both Jump and Shoot would choose. Up and
    // Down have no row: they come only from the fixed keys below.
    const struct {
        Action action;
        MenuInput input;
    } kBound[] = {{Action::Left, MenuInput::Left},
                  {Action::Right, MenuInput::Right},
                  {Action::Jump, MenuInput::Choose},
                  {Action::Shoot, MenuInput::Back}};
    for (const auto& bound : kBound) {
        if (Holds(bindings, bound.action, scanCode)) {
            *input = bound.input;
            return true;
        }
    }
    switch (scanCode) {
    case kKeyUp:
        *input = MenuInput::Up;
        return true;
    case kKeyDown:
        *input = MenuInput::Down;
        return true;
    case kKeyLeft:
        *input = MenuInput::Left;
        return true;
    case kKeyRight:
        *input = MenuInput::Right;
        return true;
    case kKeyEnter:
    case kKeySpace:
    case kKeyPadEnter:
        *input = MenuInput::Choose;
        return true;
    case kKeyEscape:
    case kKeyBackspace:
        *input = MenuInput::Back;
        return true;
    case kKeyP:
        *input = MenuInput::Pause;
        return true;
    default:
        // *input is left as it was, so the caller must test the result before using it.
        return false;
    }
}

bool MenuInputFromPadBit(int bit, MenuInput* input) {
    // The whole value is compared, so buttons must come one at a time: 0x8 and 0x2 together are
    // 0xA, which matches no case.
    switch (bit) {
    case 0x8:
        *input = MenuInput::Up;
        return true;
    case 0x1:
        *input = MenuInput::Down;
        return true;
    case 0x2:
        *input = MenuInput::Left;
        return true;
    case 0x4:
        *input = MenuInput::Right;
        return true;
    case 0x40:
        *input = MenuInput::Choose;
        return true;
    case 0x10:
        *input = MenuInput::Back;
        return true;
    case kPadStartBit:
        *input = MenuInput::Pause;
        return true;
    default:
        return false;
    }
}

std::string MenuHint(const Bindings& bindings, const std::string& moves) {
    const auto first = [&bindings](Action action, const char* fallback) {
        const std::vector<int>& keys = bindings.Keys(action);
        // Only the first key of an action is named. With none bound the fallback repeats the fixed
        // key, as in "Enter/Enter choose".
        return keys.empty() ? std::string(fallback) : KeyName(keys.front());
    };
    return moves + ", " + first(Action::Jump, "Enter") + "/Enter choose, " +
           first(Action::Shoot, "Esc") + "/Esc back";
}

bool OpensPause(int scanCode) {
    return scanCode == kKeyEscape || scanCode == kKeyP;
}

void PauseMenu::Open() {
    screen_ = Screen::Main;
    cursor_ = kResume;
    chosenMap_ = -1;
}

void PauseMenu::SetPractice(bool on, std::vector<int> maps) {
    // Both positions are taken before practice_ and maps_ change, since QuitIndex depends on them:
    // a cursor on Quit at 5 means nothing once practice goes off and Quit moves to 4.
    const bool quitWasAt = screen_ == Screen::Main && cursor_ == QuitIndex();
    const int mapWasAt = screen_ == Screen::MapSelect && cursor_ < static_cast<int>(maps_.size())
                             ? maps_[static_cast<std::size_t>(cursor_)]
                             : -1;
    practice_ = on;
    maps_ = std::move(maps);
    // While Map select is hidden, index 4 is Quit, so the index alone cannot tell the two apart.
    // Without quitWasAt a cursor on Quit would jump to Practice.
    if (!MapSelectShown() && (screen_ == Screen::MapSelect ||
                              (screen_ == Screen::Main && cursor_ == kMapSelect && !quitWasAt))) {
        screen_ = Screen::Main;
        cursor_ = kPractice;
        return;
    }
    if (quitWasAt) {
        cursor_ = QuitIndex();
    } else if (screen_ == Screen::MapSelect) {
        // maps_ is not empty here, or the branch above would have returned. If the map is gone the
        // cursor keeps its place as far as the list allows: place 3 with two maps left becomes 1.
        const auto same = std::find(maps_.begin(), maps_.end(), mapWasAt);
        cursor_ = same != maps_.end() ? static_cast<int>(same - maps_.begin())
                                      : std::min(cursor_, static_cast<int>(maps_.size()) - 1);
    }
}

int PauseMenu::ItemCount() const {
    switch (screen_) {
    case Screen::Main:
        return QuitIndex() + 1;
    case Screen::MapSelect:
        // Never 0 while this screen is open, because SetPractice leaves it when the list empties;
        // Press divides by this count.
        return static_cast<int>(maps_.size());
    case Screen::ConfirmQuit:
    case Screen::ConfirmRestart:
        break;
    }
    return 2;
}

PauseMenu::Outcome PauseMenu::Press(MenuInput input) {
    const int count = ItemCount();
    // Where No and going back land on the main screen.
    const int asked = screen_ == Screen::ConfirmRestart ? kRestart
                      : screen_ == Screen::MapSelect    ? kMapSelect
                                                        : QuitIndex();
    switch (input) {
    case MenuInput::Up:
        // Adding count - 1 keeps the left side from going negative: from 0 with five items, 4 % 5
        // gives 4, the last one.
        cursor_ = (cursor_ + count - 1) % count;
        return Outcome::Stay;
    case MenuInput::Down:
        cursor_ = (cursor_ + 1) % count;
        return Outcome::Stay;
    case MenuInput::Left:
    case MenuInput::Right:
        return Outcome::Stay;
    case MenuInput::Pause:
        // This closes the menu from a question or the map list too. The screen stays as it was
        // until Open resets it.
        return Outcome::Resume;
    case MenuInput::Back:
        if (screen_ != Screen::Main) {
            screen_ = Screen::Main;
            cursor_ = asked;
            return Outcome::Stay;
        }
        return Outcome::Resume;
    case MenuInput::Choose:
        break;
    }
    if (screen_ == Screen::MapSelect) {
        chosenMap_ = maps_[static_cast<std::size_t>(cursor_)];
        return Outcome::LoadMap;
    }
    if (screen_ != Screen::Main) {
        if (cursor_ == kYes) {
            return screen_ == Screen::ConfirmQuit ? Outcome::Quit : Outcome::Restart;
        }
        screen_ = Screen::Main;
        cursor_ = asked;
        return Outcome::Stay;
    }
    // Quit is tested ahead of the switch because its index varies: at 4 it equals kMapSelect and
    // would otherwise open the map list.
    if (cursor_ == QuitIndex()) {
        // Asking once: the answer starts on No, so a second Z does not quit.
        screen_ = Screen::ConfirmQuit;
        cursor_ = kNo;
        return Outcome::Stay;
    }
    switch (cursor_) {
    case kResume:
        return Outcome::Resume;
    case kSettings:
        return Outcome::OpenSettings;
    case kRestart:
        screen_ = Screen::ConfirmRestart;
        cursor_ = kNo;
        return Outcome::Stay;
    case kPractice:
        return Outcome::TogglePractice;
    default:
        // Only Map select is left by now. It is shown only with at least one map, so place 0
        // exists.
        screen_ = Screen::MapSelect;
        cursor_ = 0;
        return Outcome::Stay;
    }
}

std::string PauseMenu::Title() const {
    switch (screen_) {
    case Screen::Main:
        return "Paused";
    case Screen::ConfirmRestart:
        return "Restart from the title?";
    case Screen::MapSelect:
        return "Map select";
    case Screen::ConfirmQuit:
        break;
    }
    return "Quit the game?";
}

std::vector<std::string> PauseMenu::Items() const {
    switch (screen_) {
    case Screen::Main: {
        // The order must match kResume to kPractice, with Map select at kMapSelect and Quit last,
        // as Press reads the cursor by those numbers.
        std::vector<std::string> items = {"Resume", "Settings", "Restart",
                                          practice_ ? "Practice: on" : "Practice: off"};
        if (MapSelectShown()) {
            items.emplace_back("Map select");
        }
        items.emplace_back("Quit");
        return items;
    }
    case Screen::MapSelect: {
        std::vector<std::string> items;
        items.reserve(maps_.size());
        for (const int map : maps_) {
            items.push_back("Map " + std::to_string(map));
        }
        return items;
    }
    case Screen::ConfirmQuit:
    case Screen::ConfirmRestart:
        break;
    }
    // No comes first to match kNo and kYes.
    return {"No", "Yes"};
}

} // namespace shell
