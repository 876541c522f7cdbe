// The pause by itself, with the keys it gates: while paused the game's frame does not run, and a
// key pressed during the pause is no press to the game until it is let go, while a key held
// through it goes on counting.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

#include "FeatureRig.h"
#include "app/player/PauseFeature.h"

namespace {

// The game's table of key counts: left, up, right, down, jump, shoot.
constexpr int kUpEntry = 1;
constexpr int kRightEntry = 2;
constexpr int kJumpEntry = 4;

struct PauseCase {
    const char* what;
    int pressed;  // pressed during the pause and held on into play
    int entry;    // its key count
    bool resumes; // the press itself closes the menu (Resume is chosen), else Esc does
};
void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.what;
}

class PauseFeatureTest : public FeatureTest, public ::testing::WithParamInterface<PauseCase> {
  protected:
    PauseFeature pause{context};
};

TEST_P(PauseFeatureTest, AKeyPressedDuringThePauseIsNoPressUntilLetGo) {
    const PauseCase& c = GetParam();
    constexpr int kRight = shell::kKeyRight;
    Start({&pause});
    StartPlay();
    Steps(5, {kRight});
    const int ran = loop->GameFrames();
    const std::int32_t right = LastSnapshot().keyCounts[kRightEntry];
    const std::int32_t clock = LastSnapshot().timeCount;

    Step({kRight, shell::kKeyEscape});
    Steps(10, {kRight});
    ASSERT_TRUE(context.gate.Paused());
    EXPECT_EQ(sounds.pauses, 1);
    if (c.resumes) {
        Step({kRight, c.pressed});
    } else {
        Steps(3, {kRight, c.pressed});
        ASSERT_TRUE(context.gate.Paused());
        Step({kRight, c.pressed, shell::kKeyEscape});
    }
    EXPECT_EQ(loop->GameFrames(), ran) << "the game ran while paused";
    ASSERT_FALSE(context.gate.Paused());

    Steps(20, {kRight, c.pressed});
    ASSERT_EQ(loop->GameFrames(), ran + 20);
    EXPECT_EQ(LastSnapshot().keyCounts[c.entry], 0) << "seen while held from the pause";
    EXPECT_EQ(LastSnapshot().keyCounts[kRightEntry], right + 20) << "held through, counted on";
    EXPECT_EQ(LastSnapshot().timeCount, clock - 20);

    Step({kRight});
    Step({kRight, c.pressed});
    EXPECT_EQ(LastSnapshot().keyCounts[c.entry], 1) << "a press again once let go";
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseFeatureTest,
                         ::testing::Values(PauseCase{"Z chooses Resume", shell::kKeyZ, kJumpEntry,
                                                     true},
                                           PauseCase{"Up moves the menu, Esc closes it",
                                                     shell::kKeyUp, kUpEntry, false}));

} // namespace
