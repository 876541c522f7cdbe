// Practice by itself, with the recorder, the records and the ghost it keeps its states with,
// and a stand-in for the pause gate that lets every frame run: F5 saves the state in play into
// nine slots, the oldest going first; F8 puts the last one back through the session.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FeatureRig.h"
#include "app/player/GhostFeature.h"
#include "app/player/Practice.h"
#include "app/player/RunRecorder.h"
#include "app/player/RunRecords.h"

namespace {

constexpr int kF5 = shell::kKeyF5;
constexpr int kF8 = shell::kKeyF8;

// What the pause gate tells practice: the game runs, and practice is turned over when asked.
class OpenGate : public FrameFeature {
  public:
    explicit OpenGate(PlayerContext& context) : context_(context) {}
    Verdict Begin(int /*frame*/, GameSession& /*session*/) override {
        context_.gateNews = GateNews{};
        context_.gateNews.stepped = true;
        context_.gateNews.runGame = true;
        context_.gateNews.togglePractice = toggle;
        toggle = false;
        return {};
    }
    bool toggle = false;

  private:
    PlayerContext& context_;
};

class PracticeTest : public FeatureTest {
  protected:
    void StartPractice(bool on) {
        Start({&gate, &recorder, &records, &practice, &ghost});
        gate.toggle = on;
        Step();
        ASSERT_EQ(practice.Practising(), on);
    }

    OpenGate gate{context};
    RunRecorder recorder{context};
    RunRecords records{context, recorder};
    GhostFeature ghost{context, records};
    Practice practice{context, recorder, records, ghost};
};

TEST_F(PracticeTest, TheOldestSlotGoesAndF8PutsTheLastBackThroughTheSession) {
    StartPractice(true);
    EXPECT_TRUE(recorder.PracticeRun());
    StartPlay();
    GameState saved;
    for (int save = 1; save <= Practice::kStateSlots + 2; ++save) {
        saved = State(); // F5 keeps the state its frame starts from
        Step({kF5});
        const int slot = (save - 1) % Practice::kStateSlots + 1;
        EXPECT_EQ(context.notes.Last(), "State " + std::to_string(slot) + " saved: F8 loads it");
        Steps(4, {shell::kKeyRight});
    }
    Steps(30, {shell::kKeyRight});
    ASSERT_FALSE(Bytes(State()) == Bytes(saved));

    Step({kF8});
    EXPECT_EQ(context.notes.Last(), "State 2 loaded");
    // Put in the session's place before the frame, which then ran on it with nothing down.
    GameState expected = saved;
    Session().Game().Tick(expected, InputFrame{}, nullptr);
    EXPECT_TRUE(Bytes(State()) == Bytes(expected)) << "F8 did not put the last state back";
    EXPECT_EQ(Session().FrameInputs(), std::vector<InputFrame>(1))
        << "the frame's own input only: nothing played away from the loop";
    EXPECT_EQ(sounds.forgets, 1);
}

struct RefusedCase {
    const char* what;
    bool practice;
    bool inPlay;
    int key;
    const char* note;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.what;
}

class PracticeRefuses : public PracticeTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PracticeRefuses, AndLeavesTheGameAlone) {
    const RefusedCase& c = GetParam();
    StartPractice(c.practice);
    if (c.inPlay) {
        StartPlay();
    } else {
        Steps(130);
    }
    Step({c.key});
    EXPECT_EQ(context.notes.Last(), c.note);
    Step({kF8});
    EXPECT_EQ(sounds.forgets, 0) << "a state was put in the game's place";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PracticeRefuses,
    ::testing::Values(
        RefusedCase{"F5, practice off", false, true, kF5,
                    "Practice is off: the pause menu turns it on"},
        RefusedCase{"F8, practice off", false, true, kF8,
                    "Practice is off: the pause menu turns it on"},
        RefusedCase{"F5 on the title", true, false, kF5, "States are saved and loaded in play"},
        RefusedCase{"F8 with nothing saved", true, true, kF8, "No state saved yet: F5 saves one"}));

} // namespace
