/*
 * Drives a SettingsMenu without a window: inputs go in as presses, keys, pad buttons and frame
 * ticks, and the checks read back the results, the message, the lines shown and the current
 * Settings. On a binding row, Choose opens a prompt, and the next PressKey, PressButton, ClearSlot
 * or CancelPrompt answers it; a pad prompt may also run out through Tick. On the other rows Left,
 * Right and Choose change the value at once. Expected values lean on the defaults of Settings, so
 * a changed default breaks tests here even when the menu still works.
 */
#include "shell/SettingsMenu.h"

#include <gtest/gtest.h>

#include <functional>

using namespace shell;

namespace {

using Row = SettingsMenu::Row;

// Reaches rows above the cursor too, because Down from the last row goes round to the first. A row
// the menu hides is passed over and never becomes current, so asking for one would loop forever.
void GoTo(SettingsMenu& menu, Row row) {
    while (menu.CurrentRow() != row) {
        menu.Press(MenuInput::Down);
    }
}

} // namespace

TEST(SettingsMenu, RebindsJumpByThePressedKeyAndZDoesNotChooseInThePrompt) {
    SettingsMenu menu{Settings{}};
    GoTo(menu, Row::Jump);
    // Choose only opens the prompt. The change is reported later, by the PressKey that answers it.
    EXPECT_FALSE(menu.Press(MenuInput::Choose).changed);
    EXPECT_TRUE(menu.Waiting());
    EXPECT_EQ(menu.Message(), "Press a key for Jump...");
    // The first column replaces the key it holds, so Jump goes from its default Z to Space alone.
    // That also frees Z, which is added as the second key below.
    SettingsMenu::Result r = menu.PressKey(kKeySpace);
    EXPECT_TRUE(r.changed);
    EXPECT_FALSE(menu.Waiting());
    EXPECT_EQ(menu.Message(), "Jump: Space");
    EXPECT_EQ(menu.Current().bindings.Keys(Action::Jump), std::vector<int>{kKeySpace});

    // The second column adds a second key; Z is that key, not a menu choice.
    menu.Press(MenuInput::Right);
    menu.Press(MenuInput::Choose);
    EXPECT_EQ(menu.Message(), "Press a second key for Jump...");
    EXPECT_TRUE(menu.PressKey(kKeyZ).changed);
    EXPECT_EQ(menu.Current().bindings.Keys(Action::Jump), (std::vector<int>{kKeySpace, kKeyZ}));
    // Index 2 is Jump's place in the row order, after Left and Right.
    EXPECT_EQ(menu.Lines()[2], (std::pair<std::string, std::string>{"Jump", "Space, Z"}));

    // Backspace takes the second away; the first, then alone, stays.
    menu.Press(MenuInput::Choose);
    EXPECT_TRUE(menu.PressKey(0x0E).changed);
    // The cursor is still on the second column, so it has to go back before Backspace can be aimed
    // at Space.
    menu.Press(MenuInput::Left);
    menu.Press(MenuInput::Choose);
    // An action must keep at least one key. The refusal shows as changed being false, with the
    // reason in the message.
    r = menu.PressKey(0x0E);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(menu.Message(), "Space is the only key for Jump; it stays");
    EXPECT_EQ(menu.Current().bindings.Keys(Action::Jump), std::vector<int>{kKeySpace});

    // Esc leaves the prompt with nothing changed; X from the menu closes it.
    menu.Press(MenuInput::Choose);
    EXPECT_FALSE(menu.PressKey(kKeyEscape).changed);
    EXPECT_FALSE(menu.Waiting());
    EXPECT_TRUE(menu.Press(MenuInput::Back).close);
}

TEST(SettingsMenu, PadRowsListenToThePad) {
    SettingsMenu menu{Settings{}};
    GoTo(menu, Row::PadShoot);
    menu.Press(MenuInput::Choose);
    EXPECT_EQ(menu.Message(), "Press a button for Shoot (Esc cancels, Backspace clears)");
    EXPECT_FALSE(menu.PressKey(kKeyZ).changed); // the keyboard does not answer a pad prompt
    EXPECT_TRUE(menu.Waiting());
    // West and East are Shoot's defaults. The first column replaces West with North and leaves
    // East in its second place.
    EXPECT_TRUE(menu.PressButton(PadButton::North).changed);
    EXPECT_EQ(
        menu.Current().bindings.Buttons(PadAction::Shoot),
        (std::vector<int>{static_cast<int>(PadButton::North), static_cast<int>(PadButton::East)}));
    // South is Jump's only button.
    menu.Press(MenuInput::Choose);
    // Taking South for Shoot would leave Jump with no button, so the press is refused and both
    // actions keep what they had.
    EXPECT_FALSE(menu.PressButton(PadButton::South).changed);
    EXPECT_EQ(menu.Message(),
              "the south button is the only button for Jump; give Jump another button first");
    menu.Press(MenuInput::Choose);
    // CancelPrompt ends a pad prompt without a key or a button, and like Esc it changes nothing.
    EXPECT_FALSE(menu.CancelPrompt().changed);
    EXPECT_FALSE(menu.Waiting());
}

TEST(SettingsMenu, ValuesStepWithinTheirRange) {
    // One case: the presses are made in order on the given row of a fresh menu, then both the
    // stored value and the text of its line are checked.
    struct Case {
        Row row;
        std::vector<MenuInput> presses;
        // A predicate instead of a plain value, because the fields differ in type: int, bool and
        // SplitsPanel.
        std::function<bool(const Settings&)> holds;
        std::string shown;
    };
    const MenuInput L = MenuInput::Left, R = MenuInput::Right, C = MenuInput::Choose;
    // Volumes stop at their ends, while scale and splits go round. Effects start at 7, so four
    // Rights give 8, 9, 10, 10 and eight Lefts end at 0. Scale runs 1, 2, 3, 4, fit and back to 1,
    // so one Left from 1x gives fit. Splits run off, compact, full, off, which is why three
    // Chooses end where they began. On an on/off row Left, Right and Choose each flip the value,
    // whichever way it stood.
    const std::vector<Case> cases = {
        {Row::MusicVolume, {R}, [](const Settings& s) { return s.musicVolume == 10; }, "10"},
        {Row::MusicVolume, {L, L, L}, [](const Settings& s) { return s.musicVolume == 7; }, "7"},
        {Row::Scale, {R, R, R}, [](const Settings& s) { return s.scale == 4; }, "4x"},
        {Row::Scale, {R, R, R, R}, [](const Settings& s) { return s.scale == kScaleFit; }, "fit"},
        {Row::Scale, {R, R, R, R, R}, [](const Settings& s) { return s.scale == 1; }, "1x"},
        {Row::Scale, {L}, [](const Settings& s) { return s.scale == kScaleFit; }, "fit"},
        {Row::Mute, {C}, [](const Settings& s) { return s.mute; }, "on"},
        {Row::Fullscreen, {R, L}, [](const Settings& s) { return !s.fullscreen; }, "off"},
        {Row::Vsync, {L}, [](const Settings& s) { return !s.vsync; }, "off"},
        {Row::PauseOnFocusLoss, {C}, [](const Settings& s) { return !s.pauseOnFocusLoss; }, "off"},
        {Row::Overlays, {C}, [](const Settings& s) { return !s.overlays; }, "off"},
        {Row::EffectsVolume,
         {R, R, R, R},
         [](const Settings& s) { return s.effectsVolume == 10; },
         "10"},
        {Row::EffectsVolume,
         {L, L, L, L, L, L, L, L},
         [](const Settings& s) { return s.effectsVolume == 0; },
         "0"},
        {Row::HurtFlash, {C}, [](const Settings& s) { return !s.hurtFlash; }, "off"},
        {Row::HighContrastClock, {R}, [](const Settings& s) { return s.highContrastClock; }, "on"},
        {Row::Splits,
         {R},
         [](const Settings& s) { return s.splits == SplitsPanel::Compact; },
         "compact"},
        {Row::Splits, {L}, [](const Settings& s) { return s.splits == SplitsPanel::Full; }, "full"},
        {Row::Splits,
         {C, C, C},
         [](const Settings& s) { return s.splits == SplitsPanel::Off; },
         "off"},
        {Row::Ghost, {C}, [](const Settings& s) { return !s.ghost; }, "off"},
        {Row::Ghost, {L, R}, [](const Settings& s) { return s.ghost; }, "on"},
        {Row::Ghost, {R}, [](const Settings& s) { return !s.ghost; }, "off"},
    };
    for (const Case& c : cases) {
        // A new menu for each case, so that no case starts from the values another one left.
        SettingsMenu menu{Settings{}};
        GoTo(menu, c.row);
        for (MenuInput in : c.presses) {
            menu.Press(in);
        }
        EXPECT_TRUE(c.holds(menu.Current())) << static_cast<int>(c.row);
        // A Row's number is its index in Lines() only while no row is hidden; a hidden row above
        // would shift it.
        EXPECT_EQ(menu.Lines()[static_cast<std::size_t>(c.row)].second, c.shown);
    }
    // A value already at its end reports no change; Done closes.
    SettingsMenu menu{Settings{}};
    GoTo(menu, Row::MusicVolume);
    // Music volume starts at its top, 10, so Right has nowhere to go.
    EXPECT_FALSE(menu.Press(MenuInput::Right).changed);
    EXPECT_TRUE(menu.Press(MenuInput::Left).changed);
    GoTo(menu, Row::Done);
    EXPECT_TRUE(menu.Press(MenuInput::Choose).close);
}

TEST(SettingsMenu, PadSlotsClearAndAnUnansweredPadPromptGivesUp) {
    SettingsMenu menu{Settings{}};
    GoTo(menu, Row::PadShoot);
    // Shoot's second button (east) goes with Backspace, or with the pad's Back (ClearSlot).
    menu.Press(MenuInput::Right);
    menu.Press(MenuInput::Choose);
    EXPECT_TRUE(menu.PressKey(0x0E).changed);
    EXPECT_FALSE(menu.Waiting());
    EXPECT_EQ(menu.Current().bindings.Buttons(PadAction::Shoot),
              std::vector<int>{static_cast<int>(PadButton::West)});
    // West, now alone, stays.
    menu.Press(MenuInput::Left);
    menu.Press(MenuInput::Choose);
    // The same rule as for keys: Jump and Shoot must each keep a button, whichever way the
    // clearing is asked for.
    EXPECT_FALSE(menu.ClearSlot().changed);
    EXPECT_EQ(menu.Message(), "the west button is the only button for Shoot; it stays");

    // With no pad to answer, the prompt gives up by itself; a key prompt waits on.
    menu.Press(MenuInput::Choose);
    // Starts at 1, so it makes kPromptFrames - 1 ticks: the last frame on which the prompt must
    // still be open. The single Tick after it is the one that ends the wait.
    for (int f = 1; f < SettingsMenu::kPromptFrames; ++f) {
        menu.Tick();
    }
    EXPECT_TRUE(menu.Waiting());
    menu.Tick();
    EXPECT_FALSE(menu.Waiting());
    EXPECT_EQ(menu.Message(), "No button came; nothing changed");
    // Compares the whole Settings with the defaults less Shoot's East button, which was cleared
    // above. Anything the timeout altered, in any field, would show here.
    EXPECT_EQ(menu.Current(), [] {
        Settings s;
        s.bindings.Buttons(PadAction::Shoot) = {static_cast<int>(PadButton::West)};
        return s;
    }());
    GoTo(menu, Row::Jump);
    menu.Press(MenuInput::Choose);
    // Twice the pad prompt's limit, to show that a key prompt has no such limit.
    for (int f = 0; f < 2 * SettingsMenu::kPromptFrames; ++f) {
        menu.Tick();
    }
    EXPECT_TRUE(menu.Waiting());
}

TEST(SettingsMenu, FollowsSettingsChangedOutsideIt) {
    // M mutes and F11 goes fullscreen while the menu is open: its rows show it, and the next
    // change in the menu starts from there instead of undoing them.
    SettingsMenu menu{Settings{}};
    GoTo(menu, Row::MusicVolume);
    Settings live;
    live.mute = true;
    live.fullscreen = true;
    // Follow takes over the new values but must not move the cursor, or the player would lose
    // their place when pressing M or F11.
    menu.Follow(live);
    EXPECT_EQ(menu.Lines()[static_cast<std::size_t>(Row::Mute)].second, "on");
    EXPECT_EQ(menu.Lines()[static_cast<std::size_t>(Row::Fullscreen)].second, "on");
    EXPECT_EQ(menu.CurrentRow(), Row::MusicVolume);
    // The step down from 10 to 9 is made on the followed settings. Had the menu kept its older
    // copy, this press would bring back mute and fullscreen as off.
    EXPECT_TRUE(menu.Press(MenuInput::Left).changed);
    EXPECT_TRUE(menu.Current().mute);
    EXPECT_TRUE(menu.Current().fullscreen);
    EXPECT_EQ(menu.Current().musicVolume, 9);
}

TEST(SettingsMenu, ScaleRowOffersOnlyWhatTheScreenHolds) {
    struct Case {
        int maxScale;
        std::vector<std::string> shown; // after each Right from 1x
    };
    // Fit always comes right after the largest whole scale. With a limit of 2 the Rights give 2x,
    // fit, 1x; with a limit of 1 there is no larger scale, so the first Right already gives fit.
    for (const Case& c : {Case{2, {"2x", "fit", "1x"}}, Case{1, {"fit", "1x"}},
                          Case{4, {"2x", "3x", "4x", "fit", "1x"}}}) {
        SettingsMenu menu{Settings{}, c.maxScale};
        GoTo(menu, Row::Scale);
        for (const std::string& want : c.shown) {
            menu.Press(MenuInput::Right);
            EXPECT_EQ(menu.Lines()[static_cast<std::size_t>(Row::Scale)].second, want)
                << "max " << c.maxScale;
        }
        // The other way round from 1x: the first Left gives fit and the second the largest scale
        // allowed, which for a limit of 1 is 1x again.
        SettingsMenu left{Settings{}, c.maxScale};
        GoTo(left, Row::Scale);
        left.Press(MenuInput::Left);
        left.Press(MenuInput::Left);
        EXPECT_EQ(left.Current().scale, c.maxScale) << "max " << c.maxScale;
    }
    // A file's 4x on a screen that holds 2x steps down from 2x.
    Settings big;
    big.scale = 4;
    SettingsMenu menu{big, 2};
    GoTo(menu, Row::Scale);
    // The stored 4 counts as the limit of 2 before the step, so one Left gives 1. Stepping from 4
    // itself would give 3, which this screen cannot hold.
    menu.Press(MenuInput::Left);
    EXPECT_EQ(menu.Current().scale, 1);
}

TEST(SettingsMenu, HiddenRowsAreLeftOutAndPassedOver) {
    // The page's menu: no window scale and no vsync.
    SettingsMenu menu{Settings{}, kMaxScale, {Row::Scale, Row::Vsync}};
    const auto lines = menu.Lines();
    // An ASSERT, since the checks below index into lines and must not run on a list of the wrong
    // length.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(SettingsMenu::kRowCount - 2));
    for (const auto& line : lines) {
        EXPECT_NE(line.first, "Window scale");
        EXPECT_NE(line.first, "Vsync");
    }
    // Down from Mute lands on Fullscreen, then on Pause when away; up goes back the same way,
    // and the cursor's line is its place among the lines shown.
    GoTo(menu, Row::Mute);
    const int muteLine = menu.CurrentLine();
    EXPECT_EQ(lines[static_cast<std::size_t>(muteLine)].first, "Mute");
    menu.Press(MenuInput::Down);
    EXPECT_EQ(menu.CurrentRow(), Row::Fullscreen);
    EXPECT_EQ(menu.CurrentLine(), muteLine + 1);
    menu.Press(MenuInput::Down);
    EXPECT_EQ(menu.CurrentRow(), Row::PauseOnFocusLoss);
    EXPECT_EQ(lines[static_cast<std::size_t>(menu.CurrentLine())].first, "Pause when away");
    menu.Press(MenuInput::Up);
    menu.Press(MenuInput::Up);
    EXPECT_EQ(menu.CurrentRow(), Row::Mute);
    // Around the ends: up from the first row is Done, the last line.
    menu.Press(MenuInput::Up);
    // Stops on the first row, so that the next Up is the one that goes round.
    while (menu.CurrentRow() != Row::Left) {
        menu.Press(MenuInput::Up);
    }
    menu.Press(MenuInput::Up);
    EXPECT_EQ(menu.CurrentRow(), Row::Done);
    EXPECT_EQ(menu.CurrentLine(), static_cast<int>(lines.size()) - 1);
}

TEST(SettingsMenu, RowsInOrderAndWhichOnesBind) {
    // Every row once, from the top: its line's label, and whether its two columns are bindings
    // (what the overlay marks "1st" and "2nd").
    const std::vector<std::pair<Row, const char*>> rows = {
        {Row::Left, "Left"},
        {Row::Right, "Right"},
        {Row::Jump, "Jump"},
        {Row::Shoot, "Shoot"},
        {Row::PadJump, "Pad Jump"},
        {Row::PadShoot, "Pad Shoot"},
        {Row::PadSaveState, "Pad save state"},
        {Row::PadLoadState, "Pad load state"},
        {Row::MusicVolume, "Music volume"},
        {Row::EffectsVolume, "Effects volume"},
        {Row::Mute, "Mute"},
        {Row::Scale, "Window scale"},
        {Row::Fullscreen, "Fullscreen"},
        {Row::Vsync, "Vsync"},
        {Row::PauseOnFocusLoss, "Pause when away"},
        {Row::Overlays, "Overlays"},
        {Row::HurtFlash, "Hurt flash"},
        {Row::HighContrastClock, "Clear clock"},
        {Row::Splits, "Splits"},
        {Row::Ghost, "Ghost"},
        {Row::Done, "Done"},
    };
    // Fails when a row is added to the menu but not to this table.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(SettingsMenu::kRowCount));
    SettingsMenu menu{Settings{}};
    const auto lines = menu.Lines();
    ASSERT_EQ(lines.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].second);
        EXPECT_EQ(menu.CurrentRow(), rows[i].first);
        EXPECT_EQ(lines[i].first, rows[i].second);
        // BindingRow speaks of the row under the cursor, so it is checked before the Down below.
        // The first eight rows, Left to Pad load state, hold bindings; a row put among them moves
        // this border.
        EXPECT_EQ(menu.BindingRow(), i <= static_cast<std::size_t>(Row::PadLoadState));
        menu.Press(MenuInput::Down);
    }
    // One Down per row has been pressed, so the cursor has gone past Done and back to the top.
    EXPECT_EQ(menu.CurrentRow(), Row::Left);
    EXPECT_EQ(lines[static_cast<std::size_t>(Row::PadSaveState)].second, "left shoulder");
    EXPECT_EQ(lines[static_cast<std::size_t>(Row::PadLoadState)].second, "right shoulder");
    EXPECT_EQ(lines[static_cast<std::size_t>(Row::Ghost)].second, "on");
}

// Save state and Load state may end up with no button, unlike Jump and Shoot. So clearing the last
// one, or giving it to another action, succeeds here where it would be refused for those two.
TEST(SettingsMenu, PracticePadRowsMayBeLeftWithNoButton) {
    const auto buttons = [](const SettingsMenu& menu, PadAction action) {
        return menu.Current().bindings.Buttons(action);
    };
    const auto shown = [](const SettingsMenu& menu, Row row) {
        return menu.Lines()[static_cast<std::size_t>(row)].second;
    };
    SettingsMenu menu{Settings{}};
    GoTo(menu, Row::PadSaveState);
    menu.Press(MenuInput::Choose);
    EXPECT_EQ(menu.Message(), "Press a button for Save state (Esc cancels, Backspace clears)");
    // Backspace takes its only button.
    EXPECT_TRUE(menu.PressKey(0x0E).changed);
    EXPECT_EQ(menu.Message(), "the left shoulder button no longer serves Save state");
    EXPECT_TRUE(buttons(menu, PadAction::SaveState).empty());
    EXPECT_EQ(shown(menu, Row::PadSaveState), "none");

    // With none, the second column asks for a first button.
    menu.Press(MenuInput::Right);
    menu.Press(MenuInput::Choose);
    EXPECT_EQ(menu.Message(), "Press a button for Save state (Esc cancels, Backspace clears)");
    // An empty action has no first button for a second to follow, so Choose brings the cursor back
    // to the first column and North becomes the first.
    EXPECT_EQ(menu.Column(), 0);
    EXPECT_TRUE(menu.PressButton(PadButton::North).changed);
    EXPECT_EQ(shown(menu, Row::PadSaveState), "north");

    // Load state takes north from save state, its only one: save state has none again.
    menu.Press(MenuInput::Down);
    ASSERT_EQ(menu.CurrentRow(), Row::PadLoadState);
    menu.Press(MenuInput::Right);
    menu.Press(MenuInput::Choose);
    EXPECT_EQ(menu.Message(),
              "Press a second button for Load state (Esc cancels, Backspace clears)");
    // North is added after Load state's default right shoulder and leaves Save state in the same
    // step, so one button never serves two actions.
    EXPECT_TRUE(menu.PressButton(PadButton::North).changed);
    EXPECT_EQ(menu.Message(), "the north button moved from Save state to Load state");
    EXPECT_EQ(shown(menu, Row::PadSaveState), "none");
    EXPECT_EQ(shown(menu, Row::PadLoadState), "right shoulder, north");

    // The pad's Back clears here too, down to none; an unanswered prompt gives up.
    for (int i = 0; i < 2; ++i) {
        menu.Press(MenuInput::Left);
        menu.Press(MenuInput::Choose);
        EXPECT_TRUE(menu.ClearSlot().changed);
    }
    EXPECT_TRUE(buttons(menu, PadAction::LoadState).empty());
    menu.Press(MenuInput::Choose);
    for (int f = 0; f < SettingsMenu::kPromptFrames; ++f) {
        menu.Tick();
    }
    EXPECT_FALSE(menu.Waiting());
    EXPECT_EQ(menu.Message(), "No button came; nothing changed");

    // Jump and Shoot still keep one.
    GoTo(menu, Row::PadJump);
    menu.Press(MenuInput::Choose);
    EXPECT_FALSE(menu.PressKey(0x0E).changed);
    EXPECT_EQ(buttons(menu, PadAction::Jump), std::vector<int>{static_cast<int>(PadButton::South)});
}
