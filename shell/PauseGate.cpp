/*
 * Compares each frame's keys, pad bits and focus with the last ones stored, so that a held key
 * counts once, and uses the new presses to open the pause menu or to drive it. Step and Watch both
 * store the input, so one of them must see each frame, or a key held from an unseen one would look
 * new.
 */
#include "shell/PauseGate.h"

#include "shell/KeyNames.h"

namespace shell {

PauseGate::Frame PauseGate::Step(const unsigned char keys[256], int padMask, bool focused) {
    std::vector<int> pressedKeys;
    for (int code = 0; code < 256; ++code) {
        if (keys[code] != 0 && lastKeys_[static_cast<std::size_t>(code)] == 0) {
            pressedKeys.push_back(code);
        }
    }
    // Bits down now that were up before: 0b110 after 0b010 leaves 0b100.
    const int pressedPad = padMask & ~lastPad_;
    const bool lostFocus = wasFocused_ && !focused;
    // Stored before any return below, so every path leaves the history current; keysAtResume_ also
    // takes this frame's keys from it.
    for (int code = 0; code < 256; ++code) {
        lastKeys_[static_cast<std::size_t>(code)] = keys[code] != 0 ? 1 : 0;
    }
    lastPad_ = padMask;
    wasFocused_ = focused;

    Frame frame;
    if (!paused_) {
        bool open = (pressedPad & kPadStartBit) != 0 || (pauseOnFocusLoss_ && lostFocus);
        for (int code : pressedKeys) {
            open = open || OpensPause(code);
        }
        if (open) {
            // The presses that open the menu are not passed to it, so one Esc cannot open and
            // close it in the same frame.
            paused_ = true;
            menu_.Open();
            frame.runGame = false;
        }
        return frame;
    }

    frame.runGame = false;
    std::vector<MenuInput> inputs;
    for (int code : pressedKeys) {
        MenuInput input{};
        if (MenuInputFromKey(code, bindings_, &input)) {
            inputs.push_back(input);
        }
    }
    // Pad presses follow the keys, lowest bit first; bits above Start are not read.
    for (int bit = 1; bit <= kPadStartBit; bit <<= 1) {
        MenuInput input{};
        if ((pressedPad & bit) != 0 && MenuInputFromPadBit(bit, &input)) {
            inputs.push_back(input);
        }
    }
    for (MenuInput input : inputs) {
        const PauseMenu::Outcome outcome = menu_.Press(input);
        switch (outcome) {
        case PauseMenu::Outcome::Stay:
            break;
        case PauseMenu::Outcome::OpenSettings:
            frame.openSettings = true;
            break;
        case PauseMenu::Outcome::Quit:
            frame.quit = true;
            return frame;
        case PauseMenu::Outcome::Restart:
            paused_ = false;
            frame.restart = true;
            return frame;
        case PauseMenu::Outcome::TogglePractice:
            // The frame's later presses go unread: they would meet a menu the caller has not
            // yet told of the change.
            frame.togglePractice = true;
            return frame;
        case PauseMenu::Outcome::LoadMap:
        case PauseMenu::Outcome::Resume:
            paused_ = false;
            frame.resumed = true;
            if (outcome == PauseMenu::Outcome::LoadMap) {
                frame.loadMap = menu_.ChosenMap();
            }
            keysAtResume_ = lastKeys_;
            padAtResume_ = padMask;
            return frame;
        }
    }
    return frame;
}

// A focus loss seen here does not open the menu, and the next Step no longer sees it as a loss.
void PauseGate::Watch(const unsigned char keys[256], int padMask, bool focused) {
    for (int code = 0; code < 256; ++code) {
        lastKeys_[static_cast<std::size_t>(code)] = keys[code] != 0 ? 1 : 0;
    }
    lastPad_ = padMask;
    wasFocused_ = focused;
}

} // namespace shell
