// The pause menu, without drawing: Resume, Settings and Quit, Quit asking once more. Arrow keys
// or the d-pad move, Z or the south button chooses, X or Esc goes back; P and Start close it.
// Left and right change values in the settings menu and mean nothing here.
#pragma once

#include <string>
#include <vector>

namespace shell {

enum class MenuInput { Up, Down, Left, Right, Choose, Back, Pause };

// The menu input a key press stands for: the arrows, Z chooses, X and Esc go back, P pauses.
// False for any other key.
bool MenuInputFromKey(int scanCode, MenuInput* input);
// The same for a pad button as the game numbers them (0x8 up, 0x1 down, 0x2 left, 0x4 right,
// 0x40 south chooses, 0x10 west or east goes back, 0x200 Start pauses).
bool MenuInputFromPadBit(int bit, MenuInput* input);
// Esc, P or the pad's Start opens the menu during play.
bool OpensPause(int scanCode);
constexpr int kPadStartBit = 0x200;

class PauseMenu {
  public:
    enum class Screen { Main, ConfirmQuit };
    enum class Outcome { Stay, Resume, OpenSettings, Quit };
    static constexpr int kResume = 0;
    static constexpr int kSettings = 1;
    static constexpr int kQuit = 2;
    static constexpr int kNo = 0;
    static constexpr int kYes = 1;

    // As it opens: the main screen, on Resume.
    void Open();
    Outcome Press(MenuInput input);

    Screen CurrentScreen() const { return screen_; }
    int Cursor() const { return cursor_; }
    // What the overlay shows: a title and the items, the cursor's one marked by Cursor().
    std::string Title() const;
    std::vector<std::string> Items() const;

  private:
    Screen screen_ = Screen::Main;
    int cursor_ = kResume;
};

} // namespace shell
