// The run recorder by itself: the run file holds every input the game went through, those of a
// state played on away from the loop included; a run that cannot be written is told once; a
// start that never left the title is not kept among the last runs.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "FeatureRig.h"
#include "app/player/RunRecorder.h"
#include "input/InputScript.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class RunRecorderTest : public FeatureTest {
  protected:
    std::string RunPath() const { return home.Path() + "/run.txt"; }
    // As the shell prepares it: the settings read, then the run file opened before the start.
    void Open() {
        std::string problem;
        ASSERT_TRUE(recorder.StartRunFile(problem)) << problem;
    }

    RunRecorder recorder{context};
};

// ---- A state played on away from the loop ---------------------------------------------------

struct AwayCase {
    const char* what;
    bool inPlay; // played on from play, else from the logo's first frame
    // The inputs that lead from the session's state to the one put in its place.
    std::function<std::vector<InputFrame>()> inputs;
};
void PrintTo(const AwayCase& c, std::ostream* os) {
    *os << c.what;
}

class RunRecorderAway : public RunRecorderTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(RunRecorderAway, TheRunReplaysToTheSameState) {
    const AwayCase& c = GetParam();
    context.options.recordPath = RunPath();
    Open();
    Start({&recorder});
    if (c.inPlay) {
        StartPlay();
        Steps(20, {shell::kKeyRight});
    } else {
        Step();
    }
    const std::vector<InputFrame> inputs = c.inputs();
    GameState ahead = State();
    for (const InputFrame& input : inputs) {
        Session().Game().Tick(ahead, input, nullptr);
    }
    Session().ReplaceState(ahead, inputs);
    Steps(30, {shell::kKeyLeft});
    ASSERT_EQ(State().phase, GamePhase::Play);
    const std::vector<unsigned char> end = Bytes(State());
    const int gameFrames = loop->GameFrames();
    recorder.End();

    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(script.Parse(ReadFile(RunPath()), error)) << error.message;
    ASSERT_TRUE(script.HasSeed());
    EXPECT_EQ(script.FrameCount(), gameFrames + static_cast<std::int64_t>(inputs.size()));
    GameState replayed = Session().Game().NewState(script.Seed());
    for (std::int64_t f = 0; f < script.FrameCount(); ++f) {
        Session().Game().Tick(replayed, script.FrameAt(f), nullptr);
    }
    EXPECT_TRUE(Bytes(replayed) == end) << "the replay ends elsewhere";
}

std::vector<InputFrame> ThroughTheTitle() {
    // The logo and the title at once, into play with Z.
    std::vector<InputFrame> inputs(125);
    inputs.back().SetKey(Button::Jump);
    return inputs;
}

std::vector<InputFrame> RunningAndJumping() {
    std::vector<InputFrame> inputs(40);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        inputs[i].SetKey(Button::Right);
        inputs[i].SetKey(Button::Jump, i % 8 < 3);
        inputs[i].SetPad(Button::Shoot, i % 5 == 0);
    }
    return inputs;
}

INSTANTIATE_TEST_SUITE_P(Cases, RunRecorderAway,
                         ::testing::Values(AwayCase{"from the logo", false, ThroughTheTitle},
                                           AwayCase{"in play", true, RunningAndJumping}));

// ---- A run that cannot be written -----------------------------------------------------------

int FailingRename(const char* /*from*/, const char* /*to*/) {
    errno = EXDEV;
    return -1;
}

struct FailCase {
    const char* what;
    std::string record;   // --record; "" keeps the run in the runs folder
    bool runsFolderAFile; // the runs folder's name is taken by a file
    bool markPractice;    // practice is turned on in play, with a file that cannot be swapped
    const char* warning;  // what stderr says, once
    bool failed;          // the player's --record failed: a note, and the game exits with 1
};
void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.what;
}

class RunRecorderFails : public RunRecorderTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(RunRecorderFails, ItIsToldOnce) {
    const FailCase& c = GetParam();
    context.options.recordPath = c.record == "run" ? RunPath() : c.record;
    context.options.renameRunFile = FailingRename;
    if (c.runsFolderAFile) {
        std::filesystem::create_directories(context.options.dataHome);
        std::ofstream(context.options.dataHome + "/runs") << "not a folder";
    }
    testing::internal::CaptureStderr();
    Open();
    Start({&recorder});
    StartPlay();
    Steps(70, {shell::kKeyRight}); // past a flush
    if (c.markPractice) {
        recorder.MarkPracticeRun();
    }
    Steps(130, {shell::kKeyRight}); // two more flushes
    recorder.End();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(Count(said, c.warning), 1) << said;
    EXPECT_EQ(Count(said, "warning"), 1) << said;
    EXPECT_EQ(recorder.RecordFailed(), c.failed);
    if (c.failed) {
        EXPECT_EQ(context.notes.Last().rfind("Cannot record the run: ", 0), 0u)
            << context.notes.Last();
    } else {
        EXPECT_EQ(context.notes.Last(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunRecorderFails,
    ::testing::Values(FailCase{"a full disk", "/dev/full", false, false,
                               "cannot record the run to /dev/full: No space left on device", true},
                      FailCase{"the practice mark cannot take the file's place", "run", false, true,
                               "cannot record the run to ", true},
                      FailCase{"no runs folder", "", true, false, "cannot keep the run in ",
                               false}));

// ---- The last runs --------------------------------------------------------------------------

struct KeepCase {
    const char* what;
    bool record; // --record names the file
    bool play;   // the run left the title
    std::size_t runsKept;
    bool fileKept;
};
void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.what;
}

class RunRecorderKeeps : public RunRecorderTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(RunRecorderKeeps, OnlyRunsThatLeftTheTitle) {
    const KeepCase& c = GetParam();
    if (c.record) {
        context.options.recordPath = RunPath();
    }
    Open();
    Start({&recorder});
    const std::string path = recorder.RunPath();
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(std::filesystem::exists(path)) << "the run file is open from the start";
    if (c.play) {
        StartPlay();
    } else {
        Steps(150);
    }
    recorder.End();
    const std::string runs = context.options.dataHome + "/runs";
    std::size_t kept = 0;
    if (std::filesystem::exists(runs)) {
        for (const auto& entry : std::filesystem::directory_iterator(runs)) {
            static_cast<void>(entry);
            ++kept;
        }
    }
    EXPECT_EQ(kept, c.runsKept);
    EXPECT_EQ(std::filesystem::exists(path), c.fileKept);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunRecorderKeeps,
                         ::testing::Values(KeepCase{"title only", false, false, 0, false},
                                           KeepCase{"into play", false, true, 1, true},
                                           KeepCase{"--record, title only", true, false, 0, true}));

} // namespace
