// The pause menu, without drawing: Resume, Settings, Restart, Practice (on or off), Map select
// while practice is on and some map has a saved start, and Quit, Restart and Quit asking once
// more. The arrows, the player's left and right keys or the d-pad move; Enter, Space, Keypad
// Enter, the player's jump keys or the south button choose; Esc, Backspace, the player's shoot
// keys or west and east go back; P and Start close it. Left and right change values in the
// settings menu and mean nothing here.
#pragma once

#include <string>
#include <vector>

#include "shell/Bindings.h"

namespace shell {

enum class MenuInput { Up, Down, Left, Right, Choose, Back, Pause };

// The menu input a key press stands for, with the player's keys: their left and right keys move
// as the arrows do, their jump keys choose and their shoot keys go back (Z and X by default);
// beside them the arrows, Enter, Space and Keypad Enter choose, Esc and Backspace go back, P
// pauses. A key the player bound comes first (Space bound to Shoot goes back). False for any
// other key.
bool MenuInputFromKey(int scanCode, const Bindings& bindings, MenuInput* input);
// The same with the default keys.
bool MenuInputFromKey(int scanCode, MenuInput* input);
// The line under the pause menu naming the keys that move, choose and go back:
// "Up/Down move, Z/Enter choose, X/Esc back"; `moves` stands for its first part.
std::string MenuHint(const Bindings& bindings, const std::string& moves = "Up/Down move");
// The same for a pad button as the game numbers them (0x8 up, 0x1 down, 0x2 left, 0x4 right,
// 0x40 south chooses, 0x10 west or east goes back, 0x200 Start pauses).
bool MenuInputFromPadBit(int bit, MenuInput* input);
// Esc, P or the pad's Start opens the menu during play.
bool OpensPause(int scanCode);
constexpr int kPadStartBit = 0x200;

class PauseMenu {
  public:
    enum class Screen { Main, ConfirmQuit, ConfirmRestart, MapSelect };
    enum class Outcome {
        Stay,
        Resume,
        OpenSettings,
        Restart,
        Quit,
        TogglePractice, // the Practice item: the menu stays on it; the caller calls SetPractice
        LoadMap,        // a map chosen on the map select screen: ChosenMap()
    };
    // The main screen's items; Map select is there only while practice is on and some map is
    // offered, so Quit is 4 or 5 (QuitIndex).
    static constexpr int kResume = 0;
    static constexpr int kSettings = 1;
    static constexpr int kRestart = 2;
    static constexpr int kPractice = 3;
    static constexpr int kMapSelect = 4;
    static constexpr int kNo = 0;
    static constexpr int kYes = 1;

    // As it opens: the main screen, on Resume. Practice and its maps stay as set.
    void Open();
    Outcome Press(MenuInput input);

    // Practice on or off, and the maps with a saved start (by number, in the order to list
    // them). The cursor stays on the item it was on; on the map select screen, on the same map.
    // Should Map select go while the cursor is on it or on its screen, the cursor goes to
    // Practice on the main screen.
    void SetPractice(bool on, std::vector<int> maps);
    bool Practice() const { return practice_; }

    Screen CurrentScreen() const { return screen_; }
    int Cursor() const { return cursor_; }
    int QuitIndex() const { return MapSelectShown() ? kMapSelect + 1 : kMapSelect; }
    // The map of the last LoadMap; -1 before one.
    int ChosenMap() const { return chosenMap_; }
    // What the overlay shows: a title and the items, the cursor's one marked by Cursor().
    std::string Title() const;
    std::vector<std::string> Items() const;

  private:
    bool MapSelectShown() const { return practice_ && !maps_.empty(); }
    int ItemCount() const;

    Screen screen_ = Screen::Main;
    int cursor_ = kResume;
    bool practice_ = false;
    std::vector<int> maps_;
    int chosenMap_ = -1;
};

} // namespace shell
