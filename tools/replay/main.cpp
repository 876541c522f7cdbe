// velkaronde-replay: the game's start-up and frame loop on the offscreen host, driven by an
// input script, writing a per-frame trace and screenshots. See ReplayArgs.h for the options.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Version.h"
#include "app/player/PlayerShell.h"
#include "app/runs/RunPlayback.h"
#include "app/runs/RunPlayer.h"
#include "app/runs/RunVerify.h"
#include "app/session/FrameFeature.h"
#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "input/Input.h"
#include "input/InputScript.h"
#include "platform/formats/Printable.h"
#include "platform/tools/PlatformTools.h"
#include "scene/GameMain.h"
#include "tools/replay/ReplayArgs.h"
#include "tools/replay/TraceRecorder.h"
#include "tools/replay/Verify.h"

namespace {

void Say(const std::string& problem) {
    std::fprintf(stderr, "velkaronde-replay: %s\n", formats::PrintableText(problem, true).c_str());
}

// A file that cannot be read or written, or is no run.
int Fail(const std::string& problem) {
    Say(problem);
    return kReplayBadFile;
}

// A command line that makes no sense.
int BadUse(const std::string& problem) {
    Say(problem);
    return kReplayBadUse;
}

class ReplayHooks : public FrameFeature {
  public:
    ReplayHooks(const ReplayArgs& args, const InputScript& script, TraceRecorder* recorder,
                const InputScript* twin, std::uint64_t twinSeed)
        : args_(args), script_(script), recorder_(recorder), twin_(twin), twinSeed_(twinSeed) {}

    Verdict Begin(int frame, GameSession& /*session*/) override {
        // The previous frame has been presented by now: its pictures can be taken.
        if (frame > 0 && !SaveScreenshots(frame - 1)) {
            return GoOn(false);
        }
        if (frame >= args_.frames) {
            return GoOn(false);
        }
        if (frame == 0 && recorder_ != nullptr) {
            recorder_->StartFrames();
            SetPlatformObserver(recorder_);
        }
        // The game takes the script's buttons; a player's shell (--shell) reads the devices.
        const RunInput input = RunInputAt(script_, frame);
        input_ = input.game;
        SetScriptedInput(input.keys, input.pad);
        return GoOn(true);
    }

    bool GameInput(InputFrame& input) override {
        input = input_;
        return true;
    }

    void BeforeTick(int frame, GameSession& session) override {
        if (args_.rewindEvery > 0 && frame % args_.rewindEvery == 0) {
            Rewind(frame, session);
        }
        if (twin_ != nullptr) {
            const CGameMain& game = session.Game();
            if (frame == 0) {
                twinState_ = game.NewState(twinSeed_);
            }
            PlayRun(game, *twin_, twinState_, frame, frame + 1); // neither heard nor traced
        }
    }

    void AfterGame(int frame, const GameSession& session) override {
        if (recorder_ != nullptr) {
            recorder_->WriteFrame(frame, session.Snapshot());
        }
    }

    const std::string& Problem() const { return problem_; }

  private:
    // Saves the game as bytes, plays a copy half a period ahead without showing or hearing
    // anything, then reads the saved bytes back into that copy and puts it in the session's
    // place: the run goes on from the state read back (whose music is the session's already).
    void Rewind(int frame, GameSession& session) {
        const CGameMain& game = session.Game();
        const std::vector<unsigned char> saved = game.SaveState(session.State());
        GameState ahead = session.State();
        PlayRun(game, script_, ahead, frame, frame + args_.rewindEvery / 2);
        std::string error;
        if (!game.RestoreState(saved, ahead, error)) {
            if (problem_.empty()) {
                problem_ = "--rewind-check: frame " + std::to_string(frame) + ": " + error;
            }
            return;
        }
        session.ReplaceState(ahead);
    }

    bool SaveScreenshots(int frame) {
        for (const ReplayScreenshot& shot : args_.screenshots) {
            std::string why;
            if (shot.frame == frame && !SaveScreenshot(shot.path.c_str(), &why)) {
                problem_ = "--screenshot " + std::to_string(frame) + ":" + shot.path +
                           ": cannot write the picture: " + why;
                return false;
            }
        }
        return true;
    }

    const ReplayArgs& args_;
    const InputScript& script_;
    TraceRecorder* recorder_;
    const InputScript* twin_;
    std::uint64_t twinSeed_;
    GameState twinState_;
    InputFrame input_; // the script's frame
    std::string problem_;
};

int Verify(const ReplayArgs& args) {
    RunJudge judge;
    const int started = judge.Start("");
    if (started != 0) {
        return started;
    }
    const std::int64_t maxFrames = args.maxFrames > 0 ? args.maxFrames : kRunFrameCap;
    int code = kReplayDone;
    // One JSON line on standard output for each run, in the order given; what else there is to
    // say goes to standard error.
    for (const std::string& path : args.verifyPaths) {
        const VerifiedFile verified = VerifyRunFile(judge, path, maxFrames, VELK_VERSION);
        for (const std::string& note : verified.notes) {
            Say(note);
        }
        std::printf("%s\n", verified.line.c_str());
        code = std::max(code, verified.exitCode);
    }
    return std::fflush(stdout) == 0 ? code : std::max(code, kReplayBadFile);
}

} // namespace

int main(int argc, char** argv) {
    ReplayArgs args;
    std::string problem;
    if (!ParseReplayArgs(std::vector<std::string>(argv + 1, argv + argc), args, problem)) {
        return BadUse(problem);
    }

    if (args.help) {
        std::printf("%s", ReplayHelp().c_str());
        return 0;
    }
    if (!args.verifyPaths.empty()) {
        return Verify(args);
    }

    InputScript script;
    if (!args.inputPath.empty() &&
        !ReadRunFile(args.inputPath, "the input script", script, problem)) {
        return Fail(problem);
    }

    if (!args.framesGiven && script.HasSeed()) {
        args.frames = static_cast<int>(std::min<std::int64_t>(script.FrameCount(), INT32_MAX));
        args.framesFromRun = true;
    }
    // Checked once the run's own length is known.
    if (!CheckScreenshotFrames(args, problem)) {
        return BadUse(problem);
    }

    std::FILE* traceFile = nullptr;
    std::unique_ptr<TraceRecorder> recorder;
    if (!args.tracePath.empty()) {
        traceFile = args.tracePath == "-" ? stdout : std::fopen(args.tracePath.c_str(), "wb");
        if (traceFile == nullptr) {
            return Fail("cannot write the trace " + args.tracePath + ": " + std::strerror(errno));
        }
        recorder = std::make_unique<TraceRecorder>(traceFile, args.traceDraws);
    }

    GameRunOptions options;
    options.host = PlatformHost::Offscreen;
    // A run the game recorded carries its seed; --seed still wins.
    options.seed = !args.seedGiven && script.HasSeed() ? script.Seed() : args.seed;
    // Headless frames are drawn only for the pictures asked for.
    options.draw = args.traceDraws || !args.screenshots.empty() || args.shell;

    InputScript twin;
    if (!args.twinPath.empty() && !ReadRunFile(args.twinPath, "the twin's script", twin, problem)) {
        return Fail(problem);
    }
    const std::uint64_t twinSeed = twin.HasSeed() ? twin.Seed() : options.seed;
    ReplayHooks hooks(args, script, recorder.get(), args.twinPath.empty() ? nullptr : &twin,
                      twinSeed);
    int exitCode = 0;
    if (args.shell) {
        PlayerShellOptions shellOptions; // no folders: the defaults, nothing read or written
        shellOptions.seed = options.seed;
        PlayerShell shell(shellOptions);
        std::string shellProblem;
        shell.Prepare(options, shellProblem);
        options.host = PlatformHost::Offscreen;
        exitCode = RunGame(options, {&hooks, &shell});
    } else {
        exitCode = RunGame(options, {&hooks});
    }
    SetPlatformObserver(nullptr);

    if (traceFile != nullptr) {
        const bool closed =
            traceFile == stdout ? std::fflush(traceFile) == 0 : std::fclose(traceFile) == 0;
        if ((!closed || recorder->WriteFailed()) && exitCode == 0) {
            exitCode = Fail("cannot write the trace " + args.tracePath);
        }
    }
    if (!hooks.Problem().empty() && exitCode == 0) {
        exitCode = Fail(hooks.Problem());
    }
    return exitCode;
}
