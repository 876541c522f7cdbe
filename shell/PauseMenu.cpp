#include "shell/PauseMenu.h"

#include "shell/KeyNames.h"

namespace shell {

bool MenuInputFromKey(int scanCode, MenuInput* input) {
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
    case kKeyZ:
        *input = MenuInput::Choose;
        return true;
    case kKeyX:
    case kKeyEscape:
        *input = MenuInput::Back;
        return true;
    case kKeyP:
        *input = MenuInput::Pause;
        return true;
    default:
        return false;
    }
}

bool MenuInputFromPadBit(int bit, MenuInput* input) {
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

bool OpensPause(int scanCode) {
    return scanCode == kKeyEscape || scanCode == kKeyP;
}

void PauseMenu::Open() {
    screen_ = Screen::Main;
    cursor_ = kResume;
}

PauseMenu::Outcome PauseMenu::Press(MenuInput input) {
    const int count = screen_ == Screen::Main ? 3 : 2;
    switch (input) {
    case MenuInput::Up:
        cursor_ = (cursor_ + count - 1) % count;
        return Outcome::Stay;
    case MenuInput::Down:
        cursor_ = (cursor_ + 1) % count;
        return Outcome::Stay;
    case MenuInput::Left:
    case MenuInput::Right:
        return Outcome::Stay;
    case MenuInput::Pause:
        return Outcome::Resume;
    case MenuInput::Back:
        if (screen_ == Screen::ConfirmQuit) {
            screen_ = Screen::Main;
            cursor_ = kQuit;
            return Outcome::Stay;
        }
        return Outcome::Resume;
    case MenuInput::Choose:
        break;
    }
    if (screen_ == Screen::ConfirmQuit) {
        if (cursor_ == kYes) {
            return Outcome::Quit;
        }
        screen_ = Screen::Main;
        cursor_ = kQuit;
        return Outcome::Stay;
    }
    switch (cursor_) {
    case kResume:
        return Outcome::Resume;
    case kSettings:
        return Outcome::OpenSettings;
    default:
        // Asking once: the answer starts on No, so a second Z does not quit.
        screen_ = Screen::ConfirmQuit;
        cursor_ = kNo;
        return Outcome::Stay;
    }
}

std::string PauseMenu::Title() const {
    return screen_ == Screen::Main ? "Paused" : "Quit the game?";
}

std::vector<std::string> PauseMenu::Items() const {
    if (screen_ == Screen::Main) {
        return {"Resume", "Settings", "Quit"};
    }
    return {"No", "Yes"};
}

} // namespace shell
