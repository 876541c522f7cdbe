// The paused picture with the features that make it: the menus draw the pause menu over the
// game's last frame, the gate opens it, practice turns over from its Practice row, and the
// frame's notes go over it all. What the menu says shows at once, the note or not.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "FeatureRig.h"
#include "app/player/FrameNotes.h"
#include "app/player/GhostFeature.h"
#include "app/player/Menus.h"
#include "app/player/PauseFeature.h"
#include "app/player/Practice.h"
#include "app/player/RunRecorder.h"
#include "app/player/RunRecords.h"
#include "platform/tools/PlatformTools.h"
#include "shell/PauseMenu.h"

namespace {

// The notes are drawn at the top; the pause menu's panel and its hint lie below this row.
constexpr int kMenuTop = 90;

std::vector<Color> MenuBand() {
    std::vector<Color> pixels;
    EXPECT_TRUE(ReadPresentedPicture(pixels));
    if (pixels.size() != static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
        return {};
    }
    return {pixels.begin() + std::ptrdiff_t{kMenuTop} * kScreenWidth, pixels.end()};
}

class PausedPictureTest : public FeatureTest {
  protected:
    // In play, paused, the cursor on the Practice row.
    void PauseOnPracticeRow() {
        Start({&menus, &pause, &recorder, &records, &practice, &ghost, &frameNotes});
        StartPlay();
        Steps(5);
        Step({shell::kKeyEscape});
        Step();
        ASSERT_TRUE(context.gate.Paused());
        for (int i = 0; i < shell::PauseMenu::kPractice; ++i) {
            Step({shell::kKeyDown});
            Step();
        }
        ASSERT_EQ(context.gate.Menu().Cursor(), shell::PauseMenu::kPractice);
    }
    std::string PracticeRow() const {
        return context.gate.Menu().Items().at(shell::PauseMenu::kPractice);
    }

    Menus menus{context};
    PauseFeature pause{context};
    RunRecorder recorder{context};
    RunRecords records{context, recorder};
    GhostFeature ghost{context, records};
    Practice practice{context, recorder, records, ghost};
    FrameNotes frameNotes{context};
};

TEST_F(PausedPictureTest, ThePracticeRowShowsWhatItWasTurnedToAtOnce) {
    PauseOnPracticeRow();
    ASSERT_EQ(PracticeRow(), "Practice: off");
    Steps(2);
    const std::vector<Color> before = MenuBand();

    struct Turn {
        bool on;
        const char* row;
        const char* note;
    };
    const char* const on = "Practice on: F5 saves a state, F8 loads it; this run is no best time";
    const Turn turns[] = {
        {true, "Practice: on", on},
        {false, "Practice: off", "Practice off"},
        {true, "Practice: on", on},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.row);
        Step({shell::kKeyZ});
        ASSERT_EQ(context.practice, turn.on);
        EXPECT_EQ(context.notes.Last(), turn.note);
        EXPECT_EQ(PracticeRow(), turn.row);
        ASSERT_TRUE(context.NotesShowing());
        const std::vector<Color> withNote = MenuBand();
        // The same menu drawn afresh: away from the row and back, after the note has gone.
        Step();
        for (int i = 0; i < 1000 && context.NotesShowing(); ++i) {
            Step();
        }
        ASSERT_FALSE(context.NotesShowing());
        const std::vector<Color> held = MenuBand();
        Step({shell::kKeyUp});
        Step();
        Step({shell::kKeyDown});
        Step();
        ASSERT_EQ(context.gate.Menu().Cursor(), shell::PauseMenu::kPractice);
        const std::vector<Color> fresh = MenuBand();
        ASSERT_FALSE(fresh.empty());
        EXPECT_TRUE(withNote == fresh) << "the row as the note went up is not the menu's";
        EXPECT_TRUE(held == fresh) << "the row once the note has gone is not the menu's";
        EXPECT_EQ(fresh == before, !turn.on) << "the picture did not follow the row";
    }
    EXPECT_TRUE(context.gate.Paused());
}

} // namespace
