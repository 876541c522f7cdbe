/*
 * Plays an input script through RunGame on the offscreen host and sums up the outcome as a
 * verdict, which can also be written as JSON. The hooks supply the script's state as each frame's
 * input and pass each frame's snapshot to the tally, and a finish seen there goes on to the
 * records. VerifyRun reads the tally and the records only after RunGame has returned, when both
 * are complete.
 */
#include "app/RunVerify.h"

#include <algorithm>
#include <climits>

#include "app/Game.h"
#include "app/RunTally.h"
#include "input/Input.h"
#include "platform/Platform.h"
#include "shell/Records.h"

namespace {

class VerifyHooks : public FrameHooks {
  public:
    // The script's 64-bit frame count is capped at INT_MAX, because the hooks number frames with
    // int.
    explicit VerifyHooks(const InputScript& script)
        : script_(script),
          frames_(static_cast<int>(std::min<std::int64_t>(script.FrameCount(), INT_MAX))) {}

    // As the replay tool plays a run: the devices hold the script's keys too.
    bool BeforeFrame(int frame) override {
        // Frames count from 0, so a script of 3 frames plays 0, 1 and 2, and the call for frame 3
        // returns false.
        if (frame >= frames_) {
            return false;
        }
        unsigned char keys[256];
        int pad = 0;
        script_.StateAt(frame, keys, pad);
        input_ = InputFrameFromState(keys, pad);
        SetScriptedInput(keys, pad);
        return true;
    }

    bool GameInput(InputFrame& input) override {
        input = input_;
        return true;
    }

    void AfterUpdate(int /*frame*/, const FrameSnapshot& snapshot) override {
        if (tally_.Take(snapshot)) {
            // Every finish in the file is one the records would have taken in turn.
            shell::RecordFinish(best_, tally_.TimeLeft(), tally_.Maps());
        }
    }

    int Frames() const { return frames_; }
    const RunTally& Tally() const { return tally_; }
    const shell::Records& Best() const { return best_; }

  private:
    // Held by reference: the script must outlive the hooks.
    const InputScript& script_;
    int frames_;
    InputFrame input_;
    RunTally tally_;
    shell::Records best_;
};

} // namespace

int VerifyRun(const InputScript& script, const std::string& dataDir, RunVerdict* verdict) {
    const bool practice = script.Practice();
    VerifyHooks hooks(script);
    GameRunOptions options;
    options.host = PlatformHost::Offscreen;
    options.dataDir = dataDir;
    options.seed = script.HasSeed() ? script.Seed() : 1;
    options.draw = false; // nobody looks: the game keeps no picture
    const int code = RunGame(options, &hooks);
    RunVerdict v;
    v.seed = options.seed;
    v.frames = hooks.Frames();
    v.practice = practice;
    const shell::Records& best = hooks.Best();
    // A finish in a practice run still fills timeLeft and maps below; only this flag is held back.
    v.finished = best.hasBest && !practice;
    v.timeLeft = best.hasBest ? best.bestTimeLeft : hooks.Tally().TimeLeft();
    v.maps = best.hasBest ? best.bestMaps : hooks.Tally().Maps();
    *verdict = v;
    return code;
}

std::string VerdictJson(const RunVerdict& verdict) {
    return std::string("{\"finished\": ") + (verdict.finished ? "true" : "false") +
           ", \"time_left_frames\": " + std::to_string(verdict.timeLeft) +
           ", \"maps\": " + std::to_string(verdict.maps) +
           ", \"frames\": " + std::to_string(verdict.frames) +
           ", \"seed\": " + std::to_string(verdict.seed) + "}";
}
