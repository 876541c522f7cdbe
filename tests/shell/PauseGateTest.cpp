#include "shell/PauseGate.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "shell/KeyNames.h"

using namespace shell;

namespace {

struct Input {
    std::array<unsigned char, 256> keys{};
    int pad = 0;
    bool focused = true;
};

Input Keys(std::initializer_list<int> down, int pad = 0) {
    Input in;
    for (int code : down) {
        in.keys[static_cast<std::size_t>(code)] = 0x80;
    }
    in.pad = pad;
    return in;
}

PauseGate::Frame Step(PauseGate& gate, const Input& in) {
    return gate.Step(in.keys.data(), in.pad, in.focused);
}

} // namespace

// The game runs until Esc; while paused no frame of it runs; Z on Resume closes the menu in a
// frame that still does not run the game, and the game runs again from the next.
TEST(PauseGate, StopsTheGameFromThePressUntilTheFrameAfterResume) {
    PauseGate gate;
    struct Row {
        Input in;
        bool runGame, paused;
    };
    const std::vector<Row> rows = {
        {Keys({kKeyRight}), true, false},
        {Keys({kKeyRight, kKeyEscape}), false, true}, // Esc pressed: paused at once
        {Keys({kKeyRight, kKeyEscape}), false, true}, // still held: not a second press
        {Keys({kKeyRight}), false, true},
        {Keys({kKeyRight, kKeyZ}), false, false}, // Z chooses Resume: closes, game still held
        {Keys({kKeyRight, kKeyZ}), true, false},
    };
    int n = 0;
    for (const Row& r : rows) {
        const PauseGate::Frame f = Step(gate, r.in);
        EXPECT_EQ(f.runGame, r.runGame) << "frame " << n;
        EXPECT_EQ(gate.Paused(), r.paused) << "frame " << n;
        ++n;
    }
    // Right (held all along) and Z (the press that chose Resume) are down at resume: the frame
    // loop counts them as held, so Z does not jump.
    EXPECT_NE(gate.KeysAtResume()[kKeyRight], 0);
    EXPECT_NE(gate.KeysAtResume()[kKeyZ], 0);
    EXPECT_EQ(gate.KeysAtResume()[kKeyX], 0);
}

TEST(PauseGate, MenuPressesComeFromKeysAndPadAlike) {
    struct Path {
        const char* name;
        std::vector<Input> frames;
        bool quit, settings, paused;
    };
    const std::vector<Path> paths = {
        {"Esc opens, Esc again closes",
         {Keys({kKeyEscape}), Keys({}), Keys({kKeyEscape})},
         false,
         false,
         false},
        {"P opens, P closes", {Keys({kKeyP}), Keys({}), Keys({kKeyP})}, false, false, false},
        {"Start opens, Start closes",
         {Keys({}, kPadStartBit), Keys({}), Keys({}, kPadStartBit)},
         false,
         false,
         false},
        {"quit asks once: up, Z, down, Z",
         {Keys({kKeyP}), Keys({kKeyUp}), Keys({kKeyZ}), Keys({kKeyDown}), Keys({kKeyZ})},
         true,
         false,
         true},
        {"the pad quits too: d-pad up, south, d-pad down, south",
         {Keys({}, kPadStartBit), Keys({}, 0x8), Keys({}, 0x40), Keys({}, 0x1), Keys({}, 0x40)},
         true,
         false,
         true},
        {"a held Z does not choose twice",
         {Keys({kKeyP}), Keys({kKeyUp}), Keys({kKeyZ}), Keys({kKeyZ, kKeyDown}), Keys({kKeyZ})},
         false,
         false,
         true},
        {"settings", {Keys({kKeyEscape}), Keys({kKeyDown}), Keys({kKeyZ})}, false, true, true},
        {"Z and X in play do nothing to the gate",
         {Keys({kKeyZ}), Keys({kKeyX})},
         false,
         false,
         false},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        PauseGate gate;
        bool quit = false;
        bool settings = false;
        for (const Input& in : p.frames) {
            const PauseGate::Frame f = Step(gate, in);
            quit = quit || f.quit;
            settings = settings || f.openSettings;
        }
        EXPECT_EQ(quit, p.quit);
        EXPECT_EQ(settings, p.settings);
        EXPECT_EQ(gate.Paused(), p.paused);
    }
}

TEST(PauseGate, LosingTheKeyboardPausesOnlyWhenAskedTo) {
    Input away = Keys({});
    away.focused = false;
    PauseGate keepsRunning(false);
    EXPECT_TRUE(Step(keepsRunning, Keys({})).runGame);
    EXPECT_TRUE(Step(keepsRunning, away).runGame);

    PauseGate pauses(true);
    EXPECT_TRUE(Step(pauses, Keys({})).runGame);
    EXPECT_FALSE(Step(pauses, away).runGame);
    EXPECT_TRUE(pauses.Paused());
    // Coming back does not resume by itself; the player closes the menu.
    EXPECT_FALSE(Step(pauses, Keys({})).runGame);
    EXPECT_FALSE(Step(pauses, Keys({kKeyEscape})).runGame);
    EXPECT_FALSE(pauses.Paused());
    EXPECT_TRUE(Step(pauses, Keys({})).runGame);
}

TEST(PauseGate, ReboundKeysWorkTheMenuAndRestartIsAFrameOfItsOwn) {
    // Actions on A, D, W, S: S goes back, W chooses; Restart is two down, then Yes.
    Bindings wasd;
    wasd.keys = {{{0x1E}, {0x20}, {0x11}, {0x1F}}};
    PauseGate gate;
    gate.SetBindings(wasd);
    EXPECT_FALSE(Step(gate, Keys({kKeyEscape})).runGame);
    EXPECT_FALSE(Step(gate, Keys({0x1F})).runGame); // S goes back: resumes
    EXPECT_FALSE(gate.Paused());
    EXPECT_TRUE(Step(gate, Keys({})).runGame);
    Step(gate, Keys({kKeyEscape}));
    Step(gate, Keys({kKeyDown}));
    Step(gate, Keys({}));
    Step(gate, Keys({kKeyDown}));
    Step(gate, Keys({0x11})); // W: "Restart from the title?"
    EXPECT_EQ(gate.Menu().CurrentScreen(), PauseMenu::Screen::ConfirmRestart);
    Step(gate, Keys({kKeyDown}));
    const PauseGate::Frame restart = Step(gate, Keys({kKeyEnter}));
    EXPECT_TRUE(restart.restart);
    EXPECT_FALSE(restart.quit);
    EXPECT_FALSE(gate.Paused());
}

TEST(PauseGate, PausesOnFocusLossByDefaultButNotForAWindowThatNeverHadTheKeyboard) {
    Input away = Keys({});
    away.focused = false;
    PauseGate never;
    EXPECT_TRUE(Step(never, away).runGame);
    EXPECT_TRUE(Step(never, away).runGame);

    PauseGate gate;
    EXPECT_TRUE(Step(gate, Keys({})).runGame);
    EXPECT_FALSE(Step(gate, away).runGame);
    EXPECT_TRUE(gate.Paused());
}

// Practice on, maps 0 and 3 offered: Practice keeps the game paused and leaves the flip to the
// caller; a map from Map select closes the menu as Resume does and names the map.
TEST(PauseGate, PracticeStaysPausedAndAChosenMapClosesTheMenu) {
    PauseGate gate;
    gate.SetPractice(true, {0, 3});
    const auto press = [&gate](std::initializer_list<int> down) {
        Step(gate, Keys({}));
        return Step(gate, Keys(down));
    };
    EXPECT_FALSE(press({kKeyEscape}).runGame);
    for (int i = 0; i < 3; ++i) {
        press({kKeyDown});
    }
    // Z chooses Practice; the Down pressed with it is not read, so the cursor stays on the
    // item for the caller's SetPractice.
    PauseGate::Frame f = press({kKeyZ, kKeyDown});
    EXPECT_TRUE(f.togglePractice);
    EXPECT_FALSE(f.runGame);
    EXPECT_FALSE(f.resumed);
    EXPECT_TRUE(gate.Paused());
    EXPECT_EQ(gate.Menu().Cursor(), PauseMenu::kPractice);
    gate.SetPractice(false, {0, 3});
    EXPECT_EQ(gate.Menu().Items()[PauseMenu::kPractice], "Practice: off");
    EXPECT_EQ(gate.Menu().QuitIndex(), 4);
    EXPECT_TRUE(press({kKeyZ}).togglePractice);
    gate.SetPractice(true, {0, 3});
    EXPECT_FALSE(press({}).togglePractice); // only the frame of the press says so

    // Down to Map select, Z, Down to Map 3, Z held on: closed in this frame, the game runs from
    // the next, and the Z is counted as held.
    press({kKeyDown});
    press({kKeyZ});
    ASSERT_EQ(gate.Menu().CurrentScreen(), PauseMenu::Screen::MapSelect);
    press({kKeyDown});
    f = press({kKeyZ});
    EXPECT_EQ(f.loadMap, 3);
    EXPECT_TRUE(f.resumed);
    EXPECT_FALSE(f.runGame);
    EXPECT_FALSE(f.togglePractice || f.quit || f.restart || f.openSettings);
    EXPECT_FALSE(gate.Paused());
    EXPECT_NE(gate.KeysAtResume()[kKeyZ], 0);
    f = Step(gate, Keys({kKeyZ}));
    EXPECT_TRUE(f.runGame);
    EXPECT_EQ(f.loadMap, -1);

    // Opened again: the main screen, practice still on; Resume loads no map.
    EXPECT_FALSE(press({kKeyEscape}).runGame);
    EXPECT_EQ(gate.Menu().CurrentScreen(), PauseMenu::Screen::Main);
    EXPECT_EQ(gate.Menu().Items()[PauseMenu::kPractice], "Practice: on");
    f = press({kKeyZ});
    EXPECT_TRUE(f.resumed);
    EXPECT_EQ(f.loadMap, -1);
}
