// The running game's session on the plain fixture: a frame passes on what the rules asked for and
// shows its picture; the commands put another state in place with its music, keep the inputs
// that led to it, restart and go back to the title. And the frame loop's features around it.
#include <memory>
#include <string>
#include <vector>

#include "StageSupport.h"
#include "app/session/FrameFeature.h"
#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "input/Input.h"
#include "scene/GameMain.h"

namespace {

class Session : public ScratchPlatformTest {
  protected:
    std::string Fixture() const override { return VELK_SCENE_FIXTURE; }
    void SetUp() override {
        ScratchPlatformTest::SetUp();
        std::string problem;
        std::unique_ptr<const CGameMain> rules = LoadRules(problem);
        ASSERT_NE(rules, nullptr) << problem;
        session = std::make_unique<GameSession>(std::move(rules), 7);
    }
    void TearDown() override {
        session.reset();
        ScratchPlatformTest::TearDown();
    }

    // Frames with `input` down; the recorder holds the last one's calls.
    void Frames(int count, const InputFrame& input = {}) {
        for (int i = 0; i < count; ++i) {
            recorder.Clear();
            session->Frame(input);
            PresentFrame();
        }
    }
    void StartPlay() {
        Frames(120); // the logo
        InputFrame jump;
        jump.SetKey(Button::Jump);
        Frames(1, jump);
        ASSERT_EQ(session->State().phase, GamePhase::Play);
    }
    const GameState& State() const { return session->State(); }
    SoundHandle Track(int slot) const { return session->Game().TrackHandle(slot); }
    std::vector<unsigned char> Bytes(const GameState& state) const {
        return session->Game().SaveState(state);
    }
    // The session's state with the play time set to `time` (a time bonus, say).
    void SetTime(std::int32_t time) {
        GameState changed = State();
        changed.timeCount = time;
        session->ReplaceState(changed);
    }

    std::unique_ptr<GameSession> session;
};

TEST_F(Session, AFramePassesOnWhatTheRulesAskedAndShowsThePicture) {
    session->SetSnapshots(true);
    StartPlay();
    // The frame that leaves the title: its sounds on the platform and kept as the frame's events.
    const GameEvents& events = session->Events();
    EXPECT_EQ(events.sounds.size(), recorder.starts.size() + recorder.stops.size());
    EXPECT_TRUE(recorder.Stopped(Track(2)));
    EXPECT_TRUE(recorder.Started(Track(0), kPlayLoop));
    EXPECT_TRUE(State().events.Empty()) << "passed on, not left in the state";
    EXPECT_GT(session->Picture().size(), 0u);
    EXPECT_FALSE(recorder.draws.empty());
    EXPECT_EQ(session->Snapshot().phase, GamePhase::Play);
    EXPECT_EQ(session->Snapshot().objects.size(), State().objects.size());

    session->SetDrawing(false);
    session->SetSnapshots(false);
    Frames(1);
    EXPECT_TRUE(recorder.draws.empty());
    EXPECT_EQ(session->Snapshot().phaseFrames, 1) << "the snapshot is the last one filled";
    EXPECT_EQ(State().phaseFrames, 2);
}

// A practice load: the platform plays what the state's own clock says plays, from where it says,
// and nothing else; a state whose music is the session's puts nothing on the platform at all.
TEST_F(Session, AReplacedStatePlaysItsOwnMusicWhereItHasIt) {
    StartPlay();
    const GameState stagePlaying = State(); // the stage music looped, no hurry-up
    ASSERT_EQ(stagePlaying.TrackPlaying(0), 1);
    recorder.Clear();
    SetTime(960);
    EXPECT_TRUE(recorder.starts.empty());
    EXPECT_TRUE(recorder.stops.empty());
    Frames(1); // the hurry-up music (one second, once) starts
    ASSERT_TRUE(recorder.Started(Track(1), kPlayOnce));
    Frames(20);
    const GameState hurrying = State(); // 20 frames into it
    Frames(50);                         // over on both clocks
    ASSERT_EQ(State().TrackPlaying(1), 0);
    ASSERT_EQ(IsSoundPlaying(Track(1)), 0);

    recorder.Clear();
    session->ReplaceState(hurrying);
    for (int slot = 0; slot < kTrackCount; ++slot) {
        EXPECT_TRUE(recorder.Stopped(Track(slot))) << "slot " << slot;
    }
    EXPECT_TRUE(recorder.Started(Track(1), kPlayOnce));
    EXPECT_FALSE(recorder.Started(Track(0), kPlayLoop));
    // The platform's frame clock and the state's agree frame by frame: the tune ends when the
    // state says it does, forty frames on, not a whole second.
    int playing = 0;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(IsSoundPlaying(Track(1)), State().TrackPlaying(1)) << i;
        playing += State().TrackPlaying(1);
        Frames(1);
    }
    EXPECT_GE(playing, 39);
    EXPECT_LE(playing, 41);

    // Back to before the hurry-up while it plays: only the stage music, looped.
    session->ReplaceState(stagePlaying);
    SetTime(960);
    Frames(1);
    ASSERT_EQ(IsSoundPlaying(Track(1)), 1);
    recorder.Clear();
    session->ReplaceState(stagePlaying);
    EXPECT_TRUE(recorder.Started(Track(0), kPlayLoop));
    EXPECT_EQ(IsSoundPlaying(Track(0)), 1);
    EXPECT_EQ(IsSoundPlaying(Track(1)), 0);
}

// A state played on away from the loop: the inputs that led to it come first in the next frame's
// inputs, and the state before them, played with that frame's inputs, is the session's.
TEST_F(Session, TheInputsThatLedToAStateAreTheNextFramesFirst) {
    StartPlay();
    const GameState before = State();
    std::vector<InputFrame> inputs(3);
    inputs[0].SetKey(Button::Right);
    inputs[1].SetKey(Button::Shoot);
    inputs[2].SetPad(Button::Jump);
    GameState ahead = before;
    for (const InputFrame& input : inputs) {
        session->Game().Tick(ahead, input, nullptr);
    }
    session->ReplaceState(ahead, inputs);
    EXPECT_EQ(Bytes(State()), Bytes(ahead));
    EXPECT_TRUE(State().events.Empty());

    InputFrame own;
    own.SetKey(Button::Left);
    Frames(1, own);
    std::vector<InputFrame> expected = inputs;
    expected.push_back(own);
    EXPECT_EQ(session->FrameInputs(), expected);
    GameState replayed = before;
    for (const InputFrame& input : session->FrameInputs()) {
        session->Game().Tick(replayed, input, nullptr);
    }
    EXPECT_EQ(Bytes(replayed), Bytes(State()));

    Frames(1);
    EXPECT_EQ(session->FrameInputs(), std::vector<InputFrame>(1)) << "kept for one frame only";
}

TEST_F(Session, RestartStartsAfreshAndBackToTitleSkipsTheLogo) {
    StartPlay();
    Frames(30);
    recorder.Clear();
    session->Restart(3);
    EXPECT_EQ(Bytes(State()), Bytes(session->Game().NewState(3)));
    for (int slot = 0; slot < kTrackCount; ++slot) {
        EXPECT_TRUE(recorder.Stopped(Track(slot))) << "slot " << slot;
    }
    EXPECT_TRUE(session->ShowingLogo());

    StartPlay();
    recorder.Clear();
    session->BackToTitle();
    EXPECT_TRUE(recorder.Stopped(Track(0)));
    EXPECT_EQ(State().phase, GamePhase::Title);
    EXPECT_FALSE(session->ShowingLogo());
    Frames(1);
    EXPECT_TRUE(recorder.Started(Track(2), kPlayLoop)) << "the title's music, at once";
}

// Records what the loop asks of it; quits, holds the game's frame or gives the input when told.
class Logged : public FrameFeature {
  public:
    Logged(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void Started() override { Log("started"); }
    Verdict Begin(int frame, GameSession& /*session*/) override {
        Log("begin " + std::to_string(frame));
        Verdict verdict;
        verdict.quit = frame == quitAt;
        verdict.runGame = frame != holdAt;
        return verdict;
    }
    void BeforeTick(int frame, GameSession& /*session*/) override {
        Log("before " + std::to_string(frame));
    }
    bool GameInput(InputFrame& input) override {
        Log("input");
        input = gives;
        return gives != InputFrame();
    }
    void AfterGame(int frame, const GameSession& session) override {
        Log("after " + std::to_string(frame) + " left " +
            std::to_string(session.Snapshot().input.KeyOf(Button::Left)) + " right " +
            std::to_string(session.Snapshot().input.KeyOf(Button::Right)));
    }
    void DrawPaused() override { Log("paused"); }
    void End() override { Log("end"); }

    int quitAt = -1;
    int holdAt = -1;
    InputFrame gives;

  private:
    void Log(const std::string& what) { log_.push_back(name_ + " " + what); }
    std::string name_;
    std::vector<std::string>& log_;
};

// Each step of a frame is asked of every feature in the order given; a frame one holds is drawn
// paused by all; the last that gives input gives the game's; the first that quits ends the loop
// before the others hear of the frame.
TEST(FrameLoop, FeaturesRunInOrderAroundEachFrame) {
    EnterScratchFolder(VELK_SCENE_FIXTURE);
    std::vector<std::string> log;
    Logged tool("tool", log);
    Logged shell("shell", log);
    tool.quitAt = 3;
    tool.gives.SetKey(Button::Right);
    shell.holdAt = 1;
    shell.gives.SetKey(Button::Left);
    GameRunOptions options;
    options.host = PlatformHost::Offscreen;
    const int code = RunGame(options, {&tool, &shell});
    LeaveScratchFolder();
    EXPECT_EQ(code, 0);
    // clang-format off
    const std::vector<std::string> expected = {
        "tool started", "shell started",
        "tool begin 0", "shell begin 0", "tool before 0", "shell before 0",
        "tool input", "shell input",
        "tool after 0 left 1 right 0", "shell after 0 left 1 right 0",
        "tool begin 1", "shell begin 1", "tool paused", "shell paused",
        "tool begin 2", "shell begin 2", "tool before 1", "shell before 1",
        "tool input", "shell input",
        "tool after 1 left 2 right 0", "shell after 1 left 2 right 0",
        "tool begin 3", // the shell never hears of it
        "tool end", "shell end",
    };
    // clang-format on
    EXPECT_EQ(log, expected);
}

} // namespace
