#include "shell/PauseMenu.h"

#include <gtest/gtest.h>

#include "shell/KeyNames.h"

using namespace shell;

namespace {

using Outcome = PauseMenu::Outcome;
using Screen = PauseMenu::Screen;

struct Step {
    MenuInput input;
    Outcome outcome;
    Screen screen;
    int cursor;
};

} // namespace

TEST(PauseMenu, WalksThroughResumeSettingsAndQuitAskingOnce) {
    constexpr MenuInput U = MenuInput::Up, D = MenuInput::Down, C = MenuInput::Choose,
                        B = MenuInput::Back, P = MenuInput::Pause;
    constexpr Screen M = Screen::Main, Q = Screen::ConfirmQuit, R = Screen::ConfirmRestart;
    struct Path {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Path> paths = {
        {"Z on Resume", {{C, Outcome::Resume, M, PauseMenu::kResume}}},
        {"X closes", {{B, Outcome::Resume, M, PauseMenu::kResume}}},
        {"P closes", {{P, Outcome::Resume, M, PauseMenu::kResume}}},
        {"settings",
         {{D, Outcome::Stay, M, PauseMenu::kSettings},
          {C, Outcome::OpenSettings, M, PauseMenu::kSettings}}},
        {"up wraps to Quit, which asks; No goes back to Quit",
         {{U, Outcome::Stay, M, PauseMenu::kQuit},
          {C, Outcome::Stay, Q, PauseMenu::kNo},
          {C, Outcome::Stay, M, PauseMenu::kQuit}}},
        {"Yes quits",
         {{U, Outcome::Stay, M, PauseMenu::kQuit},
          {C, Outcome::Stay, Q, PauseMenu::kNo},
          {D, Outcome::Stay, Q, PauseMenu::kYes},
          {C, Outcome::Quit, Q, PauseMenu::kYes}}},
        {"back from the question, then back again resumes",
         {{U, Outcome::Stay, M, PauseMenu::kQuit},
          {C, Outcome::Stay, Q, PauseMenu::kNo},
          {U, Outcome::Stay, Q, PauseMenu::kYes},
          {B, Outcome::Stay, M, PauseMenu::kQuit},
          {B, Outcome::Resume, M, PauseMenu::kQuit}}},
        {"down wraps to Resume",
         {{D, Outcome::Stay, M, PauseMenu::kSettings},
          {D, Outcome::Stay, M, PauseMenu::kRestart},
          {D, Outcome::Stay, M, PauseMenu::kQuit},
          {D, Outcome::Stay, M, PauseMenu::kResume}}},
        {"Restart asks; No goes back to Restart, Yes restarts",
         {{D, Outcome::Stay, M, PauseMenu::kSettings},
          {D, Outcome::Stay, M, PauseMenu::kRestart},
          {C, Outcome::Stay, R, PauseMenu::kNo},
          {C, Outcome::Stay, M, PauseMenu::kRestart},
          {C, Outcome::Stay, R, PauseMenu::kNo},
          {B, Outcome::Stay, M, PauseMenu::kRestart},
          {C, Outcome::Stay, R, PauseMenu::kNo},
          {D, Outcome::Stay, R, PauseMenu::kYes},
          {C, Outcome::Restart, R, PauseMenu::kYes}}},
        {"pause from the question resumes",
         {{U, Outcome::Stay, M, PauseMenu::kQuit},
          {C, Outcome::Stay, Q, PauseMenu::kNo},
          {P, Outcome::Resume, Q, PauseMenu::kNo}}},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        PauseMenu menu;
        menu.Open();
        int n = 0;
        for (const Step& s : path.steps) {
            EXPECT_EQ(menu.Press(s.input), s.outcome) << "step " << n;
            EXPECT_EQ(menu.CurrentScreen(), s.screen) << "step " << n;
            EXPECT_EQ(menu.Cursor(), s.cursor) << "step " << n;
            ++n;
        }
    }
}

TEST(PauseMenu, OpensOnResumeAgainAndShowsItsItems) {
    PauseMenu menu;
    menu.Open();
    EXPECT_EQ(menu.Title(), "Paused");
    EXPECT_EQ(menu.Items(), (std::vector<std::string>{"Resume", "Settings", "Restart", "Quit"}));
    menu.Press(MenuInput::Up);
    menu.Press(MenuInput::Choose);
    EXPECT_EQ(menu.Title(), "Quit the game?");
    EXPECT_EQ(menu.Items(), (std::vector<std::string>{"No", "Yes"}));
    menu.Open();
    EXPECT_EQ(menu.CurrentScreen(), Screen::Main);
    EXPECT_EQ(menu.Cursor(), PauseMenu::kResume);
}

TEST(PauseMenu, KeysAndPadButtonsItReads) {
    struct Case {
        int code;
        bool pad;
        bool known;
        MenuInput input;
    };
    for (const Case c : {Case{kKeyUp, false, true, MenuInput::Up},
                         Case{kKeyDown, false, true, MenuInput::Down},
                         Case{kKeyZ, false, true, MenuInput::Choose},
                         Case{kKeyX, false, true, MenuInput::Back},
                         Case{kKeyEscape, false, true, MenuInput::Back},
                         Case{kKeyP, false, true, MenuInput::Pause},
                         Case{kKeyLeft, false, true, MenuInput::Left},
                         Case{kKeyRight, false, true, MenuInput::Right},
                         Case{kKeySpace, false, true, MenuInput::Choose},
                         Case{kKeyEnter, false, true, MenuInput::Choose},
                         Case{0x9C, false, true, MenuInput::Choose}, // Keypad Enter
                         Case{0x0E, false, true, MenuInput::Back},   // Backspace
                         Case{0x1E, false, false, MenuInput::Up},    // A
                         Case{0x8, true, true, MenuInput::Up},
                         Case{0x1, true, true, MenuInput::Down},
                         Case{0x2, true, true, MenuInput::Left},
                         Case{0x4, true, true, MenuInput::Right},
                         Case{0x40, true, true, MenuInput::Choose},
                         Case{0x10, true, true, MenuInput::Back},
                         Case{kPadStartBit, true, true, MenuInput::Pause},
                         Case{0x20, true, false, MenuInput::Up}}) {
        MenuInput got = MenuInput::Up;
        const bool known =
            c.pad ? MenuInputFromPadBit(c.code, &got) : MenuInputFromKey(c.code, &got);
        EXPECT_EQ(known, c.known) << c.code << (c.pad ? " pad" : " key");
        if (c.known) {
            EXPECT_EQ(got, c.input) << c.code;
        }
    }
    EXPECT_TRUE(OpensPause(kKeyEscape));
    EXPECT_TRUE(OpensPause(kKeyP));
    EXPECT_FALSE(OpensPause(kKeyZ));
}

TEST(PauseMenu, ThePlayersOwnKeysMoveChooseAndGoBack) {
    // Left, right, jump and shoot on A, D, W and S: those move, choose and go back; Z and X
    // are nobody's now and do nothing; the arrows, Enter and Esc still work.
    Bindings wasd;
    wasd.keys = {{{0x1E}, {0x20}, {0x11}, {0x1F}}};
    struct Case {
        int code;
        bool known;
        MenuInput input;
    };
    for (const Case c :
         {Case{0x1E, true, MenuInput::Left}, Case{0x20, true, MenuInput::Right},
          Case{0x11, true, MenuInput::Choose}, Case{0x1F, true, MenuInput::Back},
          Case{kKeyZ, false, MenuInput::Up}, Case{kKeyX, false, MenuInput::Up},
          Case{kKeyUp, true, MenuInput::Up}, Case{kKeyEnter, true, MenuInput::Choose},
          Case{kKeyEscape, true, MenuInput::Back}}) {
        MenuInput got = MenuInput::Up;
        EXPECT_EQ(MenuInputFromKey(c.code, wasd, &got), c.known) << c.code;
        if (c.known) {
            EXPECT_EQ(got, c.input) << c.code;
        }
    }
    // A key the player bound comes before the fixed ones: Space for Shoot goes back.
    Bindings spaceShoots;
    spaceShoots.Keys(Action::Shoot) = {kKeySpace};
    MenuInput got = MenuInput::Up;
    ASSERT_TRUE(MenuInputFromKey(kKeySpace, spaceShoots, &got));
    EXPECT_EQ(got, MenuInput::Back);

    EXPECT_EQ(MenuHint(Bindings{}), "Up/Down move, Z/Enter choose, X/Esc back");
    EXPECT_EQ(MenuHint(wasd), "Up/Down move, W/Enter choose, S/Esc back");
}
