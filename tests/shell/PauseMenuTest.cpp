/*
 * Drives the pause menu one input at a time and checks, after a press, the outcome handed to the
 * caller, the screen shown and the cursor. Most tests are tables: a row gets a fresh menu, with
 * practice and maps set where they matter, then Open, then a list of steps fed through Walk. The
 * steps of a row depend on each other, since each starts from where the one before left the menu.
 * The last tests leave the menu itself and check how key codes, pad bits and the player's bindings
 * turn into menu inputs.
 */
#include "shell/PauseMenu.h"

#include <gtest/gtest.h>

#include "shell/KeyNames.h"

using namespace shell;

namespace {

using Outcome = PauseMenu::Outcome;
using Screen = PauseMenu::Screen;

// One press and what must hold right after it. The cursor counts in the list of the screen beside
// it, so a press that changes the screen is checked against the new list: choosing Quit at 4
// expects kNo on ConfirmQuit.
struct Step {
    MenuInput input;
    Outcome outcome;
    Screen screen;
    int cursor;
};

// Where Quit sits: after Practice, and after Map select while that shows.
constexpr int kQuitAlone = 4;
// Resume, Settings, Restart, Practice and Map select take 0 to 4, which pushes Quit from 4 to 5.
constexpr int kQuitAfterMaps = 5;

// Uses EXPECT, so a wrong step does not stop the walk; the failures after it may only follow from
// it, and the lowest step number is the one to look at. The menu is taken by reference and keeps
// its state, so a test can call this again to go on from where it stands.
void Walk(PauseMenu& menu, const std::vector<Step>& steps) {
    int n = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(menu.Press(s.input), s.outcome) << "step " << n;
        EXPECT_EQ(menu.CurrentScreen(), s.screen) << "step " << n;
        EXPECT_EQ(menu.Cursor(), s.cursor) << "step " << n;
        ++n;
    }
}

} // namespace

// Practice is not set here, so the list has five items and Quit is at 4. Both questions open on
// No, so choosing twice in a row leads back to the item that asked; Quit and Restart come out only
// from Yes.
TEST(PauseMenu, WalksThroughResumeSettingsAndQuitAskingOnce) {
    constexpr MenuInput U = MenuInput::Up, D = MenuInput::Down, C = MenuInput::Choose,
                        B = MenuInput::Back, P = MenuInput::Pause;
    constexpr Screen M = Screen::Main, Q = Screen::ConfirmQuit, R = Screen::ConfirmRestart;
    struct Path {
        const char* name;
        std::vector<Step> steps;
    };
    // Up from Resume at 0 wraps to 4. In a question with two items Up and Down both go from No to
    // Yes, and the rows use either. Back cancels a question but resumes from the main screen,
    // while Pause resumes from both. A press that resumes leaves screen and cursor alone, so the
    // last row still expects ConfirmQuit and kNo.
    const std::vector<Path> paths = {
        {"Z on Resume", {{C, Outcome::Resume, M, PauseMenu::kResume}}},
        {"X closes", {{B, Outcome::Resume, M, PauseMenu::kResume}}},
        {"P closes", {{P, Outcome::Resume, M, PauseMenu::kResume}}},
        {"settings",
         {{D, Outcome::Stay, M, PauseMenu::kSettings},
          {C, Outcome::OpenSettings, M, PauseMenu::kSettings}}},
        {"up wraps to Quit, which asks; No goes back to Quit",
         {{U, Outcome::Stay, M, kQuitAlone},
          {C, Outcome::Stay, Q, PauseMenu::kNo},
          {C, Outcome::Stay, M, kQuitAlone}}},
        {"Yes quits",
         {{U, Outcome::Stay, M, kQuitAlone},
          {C, Outcome::Stay, Q, PauseMenu::kNo},
          {D, Outcome::Stay, Q, PauseMenu::kYes},
          {C, Outcome::Quit, Q, PauseMenu::kYes}}},
        {"back from the question, then back again resumes",
         {{U, Outcome::Stay, M, kQuitAlone},
          {C, Outcome::Stay, Q, PauseMenu::kNo},
          {U, Outcome::Stay, Q, PauseMenu::kYes},
          {B, Outcome::Stay, M, kQuitAlone},
          {B, Outcome::Resume, M, kQuitAlone}}},
        {"down wraps to Resume",
         {{D, Outcome::Stay, M, PauseMenu::kSettings},
          {D, Outcome::Stay, M, PauseMenu::kRestart},
          {D, Outcome::Stay, M, PauseMenu::kPractice},
          {D, Outcome::Stay, M, kQuitAlone},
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
         {{U, Outcome::Stay, M, kQuitAlone},
          {C, Outcome::Stay, Q, PauseMenu::kNo},
          {P, Outcome::Resume, Q, PauseMenu::kNo}}},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        PauseMenu menu;
        menu.Open();
        // Checked before the walk because the cursors expected in the rows rest on Quit being at
        // 4.
        EXPECT_EQ(menu.QuitIndex(), kQuitAlone);
        Walk(menu, path.steps);
    }
}

// Open has to reset a menu left in any state, because the presses that end a pause do not move it
// back to Resume.
TEST(PauseMenu, OpensOnResumeAgainAndShowsItsItems) {
    PauseMenu menu;
    menu.Open();
    EXPECT_EQ(menu.Title(), "Paused");
    EXPECT_EQ(menu.Items(),
              (std::vector<std::string>{"Resume", "Settings", "Restart", "Practice: off", "Quit"}));
    // Up wraps to Quit and Choose asks, so title and items now belong to the question. Open is
    // then called with the question still up, and must drop it.
    menu.Press(MenuInput::Up);
    menu.Press(MenuInput::Choose);
    EXPECT_EQ(menu.Title(), "Quit the game?");
    EXPECT_EQ(menu.Items(), (std::vector<std::string>{"No", "Yes"}));
    menu.Open();
    EXPECT_EQ(menu.CurrentScreen(), Screen::Main);
    EXPECT_EQ(menu.Cursor(), PauseMenu::kResume);
}

// Map select needs both practice on and at least one map. Of the four combinations only the last
// shows it; maps without practice, or practice without maps, leave the five plain items.
TEST(PauseMenu, PracticeAddsMapSelectOnlyWithMapsToOffer) {
    using Items = std::vector<std::string>;
    struct Case {
        bool practice;
        std::vector<int> maps;
        Items items;
    };
    // The braced list lives as long as the loop, so c may refer into it.
    for (const Case& c : {
             Case{false, {}, {"Resume", "Settings", "Restart", "Practice: off", "Quit"}},
             Case{false, {0, 3}, {"Resume", "Settings", "Restart", "Practice: off", "Quit"}},
             Case{true, {}, {"Resume", "Settings", "Restart", "Practice: on", "Quit"}},
             Case{true,
                  {0, 3},
                  {"Resume", "Settings", "Restart", "Practice: on", "Map select", "Quit"}},
         }) {
        // Item 3 is the Practice label, so the trace names both inputs of the case, as in
        // "Practice: on with 2 maps".
        SCOPED_TRACE(c.items[3] + " with " + std::to_string(c.maps.size()) + " maps");
        PauseMenu menu;
        // Practice and maps given before Open must survive it: Open resets screen and cursor, not
        // these.
        menu.SetPractice(c.practice, c.maps);
        menu.Open();
        EXPECT_EQ(menu.Items(), c.items);
        // Quit is the last item in either list: 5 - 1 = 4 without Map select, 6 - 1 = 5 with it.
        EXPECT_EQ(menu.QuitIndex(), static_cast<int>(c.items.size()) - 1);
        // Up from Resume is Quit, which asks, and No comes back to it.
        Walk(menu, {{MenuInput::Up, Outcome::Stay, Screen::Main, menu.QuitIndex()},
                    {MenuInput::Choose, Outcome::Stay, Screen::ConfirmQuit, PauseMenu::kNo},
                    {MenuInput::Choose, Outcome::Stay, Screen::Main, menu.QuitIndex()},
                    {MenuInput::Down, Outcome::Stay, Screen::Main, PauseMenu::kResume}});
    }
}

// Choosing Practice only reports TogglePractice and leaves the cursor there; the caller makes the
// change. Choosing a map reports LoadMap, and the caller gets the number from ChosenMap.
TEST(PauseMenu, ThePracticeItemTogglesAndMapSelectLoadsAMap) {
    constexpr MenuInput U = MenuInput::Up, D = MenuInput::Down, C = MenuInput::Choose,
                        B = MenuInput::Back, P = MenuInput::Pause, L = MenuInput::Left;
    constexpr Screen M = Screen::Main, S = Screen::MapSelect, Q = Screen::ConfirmQuit;
    struct Path {
        const char* name;
        std::vector<Step> steps;
        // -1 means no map was chosen. 0 could not mean that, since it is a map number, as the row
        // for the first map shows.
        int chosen; // ChosenMap() at the end
    };
    // With three maps the cursor runs from 0 to 2: Down goes 1, 2 and back to 0, Up from 0 goes to
    // 2, and Left does nothing. Moving over a map is not choosing it, so the rows that leave by
    // Back or Pause still end with -1.
    const std::vector<Path> paths = {
        {"Practice toggles and stays put",
         {{D, Outcome::Stay, M, PauseMenu::kSettings},
          {D, Outcome::Stay, M, PauseMenu::kRestart},
          {D, Outcome::Stay, M, PauseMenu::kPractice},
          {C, Outcome::TogglePractice, M, PauseMenu::kPractice}},
         -1},
        {"the first map",
         {{U, Outcome::Stay, M, kQuitAfterMaps},
          {U, Outcome::Stay, M, PauseMenu::kMapSelect},
          {C, Outcome::Stay, S, 0},
          {C, Outcome::LoadMap, S, 0}},
         0},
        {"down and up wrap among the maps",
         {{U, Outcome::Stay, M, kQuitAfterMaps},
          {U, Outcome::Stay, M, PauseMenu::kMapSelect},
          {C, Outcome::Stay, S, 0},
          {D, Outcome::Stay, S, 1},
          {D, Outcome::Stay, S, 2},
          {D, Outcome::Stay, S, 0},
          {U, Outcome::Stay, S, 2},
          {L, Outcome::Stay, S, 2},
          {C, Outcome::LoadMap, S, 2}},
         7},
        {"back from the maps lands on Map select, again on Quit",
         {{U, Outcome::Stay, M, kQuitAfterMaps},
          {U, Outcome::Stay, M, PauseMenu::kMapSelect},
          {C, Outcome::Stay, S, 0},
          {D, Outcome::Stay, S, 1},
          {B, Outcome::Stay, M, PauseMenu::kMapSelect},
          {D, Outcome::Stay, M, kQuitAfterMaps},
          {C, Outcome::Stay, Q, PauseMenu::kNo},
          {B, Outcome::Stay, M, kQuitAfterMaps},
          {B, Outcome::Resume, M, kQuitAfterMaps}},
         -1},
        {"pause from the maps resumes without a map",
         {{U, Outcome::Stay, M, kQuitAfterMaps},
          {U, Outcome::Stay, M, PauseMenu::kMapSelect},
          {C, Outcome::Stay, S, 0},
          {P, Outcome::Resume, S, 0}},
         -1},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        PauseMenu menu;
        // The numbers have gaps so that a map and its place in the list differ: the cursor at 2
        // must give map 7. With 0, 1, 2 a menu that returned its cursor would pass too.
        menu.SetPractice(true, {0, 3, 7});
        menu.Open();
        Walk(menu, path.steps);
        EXPECT_EQ(menu.ChosenMap(), path.chosen);
    }

    // A menu of its own for the labels, which must carry the map numbers 0 and 3, not the places 0
    // and 1.
    PauseMenu menu;
    menu.SetPractice(true, {0, 3});
    menu.Open();
    Walk(menu, {{U, Outcome::Stay, M, kQuitAfterMaps},
                {U, Outcome::Stay, M, PauseMenu::kMapSelect},
                {C, Outcome::Stay, S, 0}});
    EXPECT_EQ(menu.Title(), "Map select");
    EXPECT_EQ(menu.Items(), (std::vector<std::string>{"Map 0", "Map 3"}));
    // Opened again: the main screen on Resume, nothing chosen.
    Walk(menu, {{D, Outcome::Stay, S, 1}, {C, Outcome::LoadMap, S, 1}});
    // The cursor was at 1, and the second entry of {0, 3} is map 3.
    EXPECT_EQ(menu.ChosenMap(), 3);
    // Open must clear the choice as well, or the 3 from the last load would still be there in the
    // next pause.
    menu.Open();
    EXPECT_EQ(menu.CurrentScreen(), Screen::Main);
    EXPECT_EQ(menu.Cursor(), PauseMenu::kResume);
    EXPECT_EQ(menu.ChosenMap(), -1);
}

// The caller answers TogglePractice with SetPractice: the label turns, Map select comes and goes
// below it, and the cursor stays on what it pointed at.
TEST(PauseMenu, SetPracticeKeepsTheCursorOnItsItem) {
    constexpr MenuInput U = MenuInput::Up, D = MenuInput::Down, C = MenuInput::Choose;
    constexpr Screen M = Screen::Main, S = Screen::MapSelect, Q = Screen::ConfirmQuit;
    // The steps run under the settings before the change; screen, cursor and item are what must
    // hold right after the change, with no press between. The item is checked as well as the
    // cursor because the same index can name another item once the list has changed.
    struct Case {
        const char* name;
        bool practiceBefore;
        std::vector<int> mapsBefore;
        std::vector<Step> steps; // from Resume, before the change
        bool practiceAfter;
        std::vector<int> mapsAfter;
        Screen screen; // after the change
        int cursor;
        const char* item; // the item under the cursor
    };
    // The cursor follows its item, not its index: Quit moves from 4 to 5 as Map select comes in
    // above it, and back as it goes. Map 3 at place 1 of {0, 3, 5} is at 0 in {3, 5}. When the
    // item itself goes, the cursor needs a new place: from Map select it goes up to Practice, and
    // from map 5 at place 2 it lands on 1, the last of {1, 2}. The map screen cannot outlast
    // practice, so it gives way to the main screen on Practice.
    const std::vector<Case> cases = {
        {"on Practice, turned on",
         false,
         {},
         {{D, Outcome::Stay, M, 1},
          {D, Outcome::Stay, M, 2},
          {D, Outcome::Stay, M, 3},
          {C, Outcome::TogglePractice, M, 3}},
         true,
         {1, 2},
         M,
         PauseMenu::kPractice,
         "Practice: on"},
        {"on Quit as Map select comes",
         false,
         {2},
         {{U, Outcome::Stay, M, kQuitAlone}},
         true,
         {2},
         M,
         kQuitAfterMaps,
         "Quit"},
        {"on Quit as Map select goes",
         true,
         {2},
         {{U, Outcome::Stay, M, kQuitAfterMaps}},
         false,
         {2},
         M,
         kQuitAlone,
         "Quit"},
        {"on Quit as the last map goes",
         true,
         {2},
         {{U, Outcome::Stay, M, kQuitAfterMaps}},
         true,
         {},
         M,
         kQuitAlone,
         "Quit"},
        {"on Map select as it goes",
         true,
         {2},
         {{U, Outcome::Stay, M, kQuitAfterMaps}, {U, Outcome::Stay, M, PauseMenu::kMapSelect}},
         false,
         {2},
         M,
         PauseMenu::kPractice,
         "Practice: off"},
        {"on Settings",
         true,
         {2},
         {{D, Outcome::Stay, M, PauseMenu::kSettings}},
         false,
         {},
         M,
         PauseMenu::kSettings,
         "Settings"},
        {"on a map that stays",
         true,
         {0, 3, 5},
         {{U, Outcome::Stay, M, kQuitAfterMaps},
          {U, Outcome::Stay, M, PauseMenu::kMapSelect},
          {C, Outcome::Stay, S, 0},
          {D, Outcome::Stay, S, 1}},
         true,
         {3, 5},
         S,
         0,
         "Map 3"},
        {"on a map that goes",
         true,
         {0, 3, 5},
         {{U, Outcome::Stay, M, kQuitAfterMaps},
          {U, Outcome::Stay, M, PauseMenu::kMapSelect},
          {C, Outcome::Stay, S, 0},
          {U, Outcome::Stay, S, 2}},
         true,
         {1, 2},
         S,
         1,
         "Map 2"},
        {"among the maps as practice ends",
         true,
         {0, 3},
         {{U, Outcome::Stay, M, kQuitAfterMaps},
          {U, Outcome::Stay, M, PauseMenu::kMapSelect},
          {C, Outcome::Stay, S, 0}},
         false,
         {0, 3},
         M,
         PauseMenu::kPractice,
         "Practice: off"},
        {"asked to quit",
         true,
         {2},
         {{U, Outcome::Stay, M, kQuitAfterMaps}, {C, Outcome::Stay, Q, PauseMenu::kNo}},
         false,
         {},
         Q,
         PauseMenu::kNo,
         "No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseMenu menu;
        menu.SetPractice(c.practiceBefore, c.mapsBefore);
        menu.Open();
        Walk(menu, c.steps);
        // No Open after this change: it would put the cursor back on Resume and hide what is being
        // tested.
        menu.SetPractice(c.practiceAfter, c.mapsAfter);
        EXPECT_EQ(menu.CurrentScreen(), c.screen);
        EXPECT_EQ(menu.Cursor(), c.cursor);
        // at() throws on a cursor outside the list, so one left past the end of a shortened list
        // fails the test instead of reading beyond it.
        EXPECT_EQ(menu.Items().at(static_cast<std::size_t>(menu.Cursor())), c.item);
        EXPECT_EQ(menu.Practice(), c.practiceAfter);
        // Quit moves from 5 to 4 while the question is up. Going back to the index from before the
        // question would land past the end of the five items.
        if (c.screen == Screen::ConfirmQuit) {
            // No lands on Quit where it is now.
            Walk(menu, {{C, Outcome::Stay, M, menu.QuitIndex()}});
            EXPECT_EQ(menu.Items().at(static_cast<std::size_t>(menu.Cursor())), "Quit");
        }
    }
}

TEST(PauseMenu, KeysAndPadButtonsItReads) {
    // Key codes and pad bits are separate sets of numbers, so pad picks which function is asked.
    // Where known is false, input only fills the field and is not compared.
    struct Case {
        int code;
        bool pad;
        bool known;
        MenuInput input;
    };
    // Several codes may give one input: Z, Space, Enter and keypad Enter all choose, while X,
    // Escape and Backspace all go back.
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
        // Up is also a real answer, so the returned bool, not this value, tells whether the code
        // was known.
        MenuInput got = MenuInput::Up;
        const bool known =
            c.pad ? MenuInputFromPadBit(c.code, &got) : MenuInputFromKey(c.code, &got);
        EXPECT_EQ(known, c.known) << c.code << (c.pad ? " pad" : " key");
        if (c.known) {
            EXPECT_EQ(got, c.input) << c.code;
        }
    }
    // Which keys open the menu is a separate matter from what they do in it: Escape opens the
    // pause but means Back once inside, and Z, which chooses there, does not open it.
    EXPECT_TRUE(OpensPause(kKeyEscape));
    EXPECT_TRUE(OpensPause(kKeyP));
    EXPECT_FALSE(OpensPause(kKeyZ));
}

TEST(PauseMenu, ThePlayersOwnKeysMoveChooseAndGoBack) {
    // Left, right, jump and shoot on A, D, W and S: those move, choose and go back; Z and X
    // are nobody's now and do nothing; the arrows, Enter and Esc still work.
    Bindings wasd;
    // One inner list of keys for each action, in the order given above: 0x11 is jump and must read
    // as Choose, 0x1F is shoot and must read as Back. The assignment replaces the default keys as
    // a whole, which is how Z and X lose their meaning.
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
    // Without this binding Space chooses, so the order of the two lookups decides between opposite
    // results.
    spaceShoots.Keys(Action::Shoot) = {kKeySpace};
    MenuInput got = MenuInput::Up;
    // ASSERT, because got would otherwise still hold its starting value and the next check would
    // say nothing.
    ASSERT_TRUE(MenuInputFromKey(kKeySpace, spaceShoots, &got));
    EXPECT_EQ(got, MenuInput::Back);

    // The hint takes its first choose and back keys from the bindings for jump and shoot, and adds
    // the fixed Enter and Esc. Up/Down stays the same in both, since no binding here moves the
    // cursor up or down.
    EXPECT_EQ(MenuHint(Bindings{}), "Up/Down move, Z/Enter choose, X/Esc back");
    EXPECT_EQ(MenuHint(wasd), "Up/Down move, W/Enter choose, S/Esc back");
}
