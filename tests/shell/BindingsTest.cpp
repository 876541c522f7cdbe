#include "shell/Bindings.h"

#include <gtest/gtest.h>

using namespace shell;

namespace {

using Keys = std::vector<int>;
constexpr int kKeyC = 0x2E;

int Button(PadButton b) {
    return static_cast<int>(b);
}

} // namespace

TEST(Rebinding, APressedKeyTakesTheSlotAndLeavesTheKeyItReplaced) {
    Bindings b;
    const KeyPrompt prompt(Action::Jump, 0);
    EXPECT_EQ(prompt.Text(), "Press a key for Jump...");
    const RebindOutcome out = prompt.Press(b, kKeySpace);
    EXPECT_EQ(out.kind, RebindOutcome::Bound);
    EXPECT_EQ(out.message, "Jump: Space");
    EXPECT_EQ(b.Keys(Action::Jump), Keys{kKeySpace});
    // Z serves nothing now; the other actions are as they were.
    for (Action a : {Action::Left, Action::Right, Action::Shoot}) {
        EXPECT_EQ(b.Keys(a), Bindings{}.Keys(a));
    }

    // A second key for Jump: both serve it.
    EXPECT_EQ(KeyPrompt(Action::Jump, 1).Text(), "Press a second key for Jump...");
    EXPECT_EQ(KeyPrompt(Action::Jump, 1).Press(b, kKeyZ).kind, RebindOutcome::Bound);
    EXPECT_EQ(b.Keys(Action::Jump), (Keys{kKeySpace, kKeyZ}));
    // Pressing the second key for the first slot puts it first; nothing is lost.
    EXPECT_EQ(BindKey(b, Action::Jump, 0, kKeyZ).kind, RebindOutcome::Bound);
    EXPECT_EQ(b.Keys(Action::Jump), (Keys{kKeyZ, kKeySpace}));
    EXPECT_EQ(BindKey(b, Action::Jump, 0, kKeyZ).kind, RebindOutcome::Unchanged);
}

TEST(Rebinding, EscCancelsAndReservedKeysAreRefused) {
    struct Case {
        int key;
        RebindOutcome::Kind kind;
        const char* message;
    };
    for (const Case c :
         {Case{kKeyEscape, RebindOutcome::Cancelled, ""},
          Case{kKeyP, RebindOutcome::Refused, "P is kept for pause"},
          Case{kKeyM, RebindOutcome::Refused, "M is kept for mute"},
          Case{kKeyF5, RebindOutcome::Refused, "F5 is kept for saving a state in practice"},
          Case{kKeyF8, RebindOutcome::Refused, "F8 is kept for loading a state in practice"},
          Case{kKeyF11, RebindOutcome::Refused, "F11 is kept for fullscreen"},
          Case{kKeyF12, RebindOutcome::Refused, "F12 is kept for screenshots"},
          Case{0x7E, RebindOutcome::Refused, "key 0x7E cannot be used"}}) {
        Bindings b;
        const RebindOutcome out = KeyPrompt(Action::Shoot, 0).Press(b, c.key);
        EXPECT_EQ(out.kind, c.kind) << c.key;
        EXPECT_EQ(out.message, c.message);
        EXPECT_EQ(b, Bindings{});
    }
    // The practice keys have their names, as the file's comments and the menus show them.
    EXPECT_EQ(KeyName(kKeyF5), "F5");
    EXPECT_EQ(KeyName(kKeyF8), "F8");
    EXPECT_TRUE(IsReservedKey(kKeyF5) && IsReservedKey(kKeyF8));
    EXPECT_FALSE(IsReservedKey(0x40)); // F6 is free
    // Esc given straight to the rule (not through the prompt) is refused too.
    Bindings b;
    EXPECT_EQ(BindKey(b, Action::Left, 0, kKeyEscape).message, "Esc is kept for the menu");
    EXPECT_EQ(b, Bindings{});
}

TEST(Rebinding, NoActionIsLeftWithoutAKey) {
    Bindings b;
    // X is Shoot's only key: it cannot go to Jump.
    RebindOutcome out = BindKey(b, Action::Jump, 0, kKeyX);
    EXPECT_EQ(out.kind, RebindOutcome::Refused);
    EXPECT_EQ(out.message, "X is the only key for Shoot; give Shoot another key first");
    EXPECT_EQ(b, Bindings{});
    out = ClearKey(b, Action::Shoot, 0);
    EXPECT_EQ(out.kind, RebindOutcome::Refused);
    EXPECT_EQ(out.message, "X is the only key for Shoot; it stays");
    EXPECT_EQ(b, Bindings{});

    // Once Shoot has C as well, X may move over, and Shoot keeps C.
    ASSERT_EQ(BindKey(b, Action::Shoot, 1, kKeyC).kind, RebindOutcome::Bound);
    out = BindKey(b, Action::Jump, 1, kKeyX);
    EXPECT_EQ(out.kind, RebindOutcome::Bound);
    EXPECT_EQ(out.message, "X moved from Shoot to Jump");
    EXPECT_EQ(b.Keys(Action::Jump), (Keys{kKeyZ, kKeyX}));
    EXPECT_EQ(b.Keys(Action::Shoot), Keys{kKeyC});
    // And Jump's first key may now go.
    EXPECT_EQ(ClearKey(b, Action::Jump, 0).kind, RebindOutcome::Bound);
    EXPECT_EQ(b.Keys(Action::Jump), Keys{kKeyX});
    // A slot past the first free one does not exist.
    EXPECT_EQ(BindKey(b, Action::Left, 2, kKeyC).kind, RebindOutcome::Refused);
}

TEST(Rebinding, PadButtonsFollowTheSameRule) {
    Bindings b;
    // West is one of Shoot's two buttons: it moves to Jump, and east alone shoots.
    EXPECT_EQ(BindButton(b, PadAction::Jump, 0, PadButton::West).message,
              "the west button moved from Shoot to Jump");
    EXPECT_EQ(b.Buttons(PadAction::Jump), Keys{Button(PadButton::West)});
    EXPECT_EQ(b.Buttons(PadAction::Shoot), Keys{Button(PadButton::East)});
    // East is now Shoot's only button.
    const RebindOutcome out = BindButton(b, PadAction::Jump, 1, PadButton::East);
    EXPECT_EQ(out.kind, RebindOutcome::Refused);
    EXPECT_EQ(out.message,
              "the east button is the only button for Shoot; give Shoot another button first");
    EXPECT_EQ(BindButton(b, PadAction::Jump, 1, PadButton::LeftShoulder).kind,
              RebindOutcome::Bound);
    EXPECT_EQ(b.Buttons(PadAction::Jump),
              (Keys{Button(PadButton::West), Button(PadButton::LeftShoulder)}));
}

TEST(Rebinding, ThePracticeButtonsMayBeLeftWithNone) {
    struct Case {
        PadAction action;
        const char* title;
        bool mayBeEmpty;
        Keys byDefault;
    };
    for (const Case& c :
         {Case{PadAction::Jump, "Jump", false, {Button(PadButton::South)}},
          Case{
              PadAction::Shoot, "Shoot", false, {Button(PadButton::West), Button(PadButton::East)}},
          Case{PadAction::SaveState, "Save state", true, {Button(PadButton::LeftShoulder)}},
          Case{PadAction::LoadState, "Load state", true, {Button(PadButton::RightShoulder)}}}) {
        EXPECT_STREQ(ActionTitle(c.action), c.title);
        EXPECT_EQ(ActionMayBeEmpty(c.action), c.mayBeEmpty) << c.title;
        EXPECT_EQ(Bindings{}.Buttons(c.action), c.byDefault) << c.title;
    }

    Bindings b;
    // Save state's only button may go; Jump's may not.
    RebindOutcome out = ClearButton(b, PadAction::SaveState, 0);
    EXPECT_EQ(out.kind, RebindOutcome::Bound);
    EXPECT_EQ(out.message, "the left shoulder button no longer serves Save state");
    EXPECT_TRUE(b.Buttons(PadAction::SaveState).empty());
    EXPECT_EQ(ClearButton(b, PadAction::SaveState, 0).kind, RebindOutcome::Unchanged);
    out = ClearButton(b, PadAction::Jump, 0);
    EXPECT_EQ(out.kind, RebindOutcome::Refused);
    EXPECT_EQ(out.message, "the south button is the only button for Jump; it stays");

    // Load state's only button moves to Jump and leaves it with none.
    out = BindButton(b, PadAction::Jump, 1, PadButton::RightShoulder);
    EXPECT_EQ(out.kind, RebindOutcome::Bound);
    EXPECT_EQ(out.message, "the right shoulder button moved from Load state to Jump");
    EXPECT_EQ(b.Buttons(PadAction::Jump),
              (Keys{Button(PadButton::South), Button(PadButton::RightShoulder)}));
    EXPECT_TRUE(b.Buttons(PadAction::LoadState).empty());

    // An action with none takes a first button in slot 0, not in slot 1; Jump and Shoot keep
    // their last button against it.
    EXPECT_EQ(BindButton(b, PadAction::SaveState, 1, PadButton::North).kind,
              RebindOutcome::Refused);
    EXPECT_EQ(BindButton(b, PadAction::SaveState, 0, PadButton::North).kind, RebindOutcome::Bound);
    EXPECT_EQ(b.Buttons(PadAction::SaveState), Keys{Button(PadButton::North)});
    ASSERT_EQ(ClearButton(b, PadAction::Shoot, 0).kind, RebindOutcome::Bound);
    ASSERT_EQ(b.Buttons(PadAction::Shoot), Keys{Button(PadButton::East)});
    const Bindings before = b;
    out = BindButton(b, PadAction::LoadState, 0, PadButton::East);
    EXPECT_EQ(out.kind, RebindOutcome::Refused);
    EXPECT_EQ(out.message,
              "the east button is the only button for Shoot; give Shoot another button first");
    EXPECT_EQ(b, before);
}
