// The game, measured as the player meets it: the window host, the real keyboard (the X server's
// test extension), no player's shell in between. The run is played live once while X (shoot) is
// pressed at random moments, and what the game read each frame is kept. The game is
// deterministic, so that input played again on the offscreen host gives the same pictures; played
// again with one press taken out, the first frame whose picture differs is the first frame that
// showed the press, and its present time in the live run less the moment of the press is the
// latency.
#include <cstdio>
#include <string>

#include "app/session/FrameFeature.h"
#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "bench/latency/Latency.h"
#include "input/Input.h"
#include "platform/tools/PlatformProbe.h"
#include "platform/tools/PlatformTools.h"
#include "scene/FrameSnapshot.h"

namespace {

constexpr std::uint64_t kSeed = 1;
constexpr int kJumpFrame = 200;       // past the logo: jump starts play from the title
constexpr int kFirstPressFrame = 300; // the stage has begun
constexpr int kFramesAfterLastPress = 60;
constexpr int kLongestLookFrames = 60; // a press not seen within a second counts as unseen

std::uint64_t PictureHash() {
    std::vector<Color> pixels;
    if (!ReadPresentedPicture(pixels)) {
        return 0;
    }
    std::uint64_t hash = 1469598103934665603ULL; // FNV-1a
    for (const Color pixel : pixels) {
        hash = (hash ^ pixel) * 1099511628211ULL;
    }
    return hash;
}

GameRunOptions Options(PlatformHost host) {
    GameRunOptions options;
    options.host = host;
    options.seed = kSeed;
    options.dataDir = VELK_SOURCE_DIR;
    return options;
}

// The live run: the devices read as the frame loop reads them, kept frame by frame.
class LiveRun : public FrameFeature {
  public:
    LiveRun(int presses, std::uint32_t seed) : presses_(presses), seed_(seed) {}

    Verdict Begin(int frame, GameSession& /*session*/) override {
        frame_ = frame;
        if (frame == 1) {
            vsync_ = platform_probe::VsyncInUse();
        }
        if (frame == kFirstPressFrame && !presser_.Start(presses_, seed_)) {
            failed_ = true;
            return GoOn(false);
        }
        if (framesAfter_ < 0 && presser_.Done()) {
            framesAfter_ = 0;
        }
        if (framesAfter_ >= 0 && ++framesAfter_ > kFramesAfterLastPress) {
            lastPicture_ = PictureHash(); // of frame - 1, the last one presented
            return GoOn(false);
        }
        return GoOn(true);
    }
    bool GameInput(InputFrame& input) override {
        input = ReadInputFrame();
        if (frame_ == kJumpFrame) {
            input.SetKey(Button::Jump);
        }
        inputs_.push_back(input);
        return true;
    }
    void AfterGame(int, const GameSession& session) override {
        const FrameSnapshot& snapshot = session.Snapshot();
        playing_.push_back(snapshot.phase == GamePhase::Play);
    }

    bool Failed() const { return failed_; }
    KeyPresser& Presser() { return presser_; }
    const std::vector<InputFrame>& Inputs() const { return inputs_; }
    const std::vector<bool>& Playing() const { return playing_; }
    std::uint64_t LastPicture() const { return lastPicture_; }
    bool Vsync() const { return vsync_; }

  private:
    int presses_;
    std::uint32_t seed_;
    KeyPresser presser_;
    int frame_ = 0;
    int framesAfter_ = -1;
    bool failed_ = false;
    std::vector<InputFrame> inputs_;
    std::vector<bool> playing_;
    std::uint64_t lastPicture_ = 0;
    bool vsync_ = false;
};

// A run played again offscreen from kept input; the hash of each picture from frame `from` on.
// With a reference, it stops at the first frame whose picture differs from it.
class Replay : public FrameFeature {
  public:
    Replay(std::vector<InputFrame> inputs, int from, int until,
           const std::vector<std::uint64_t>* reference)
        : inputs_(std::move(inputs)), from_(from), until_(until), reference_(reference) {}

    Verdict Begin(int frame, GameSession& /*session*/) override {
        frame_ = frame;
        const int shown = frame - 1;
        if (shown >= from_) {
            hashes_.push_back(PictureHash());
            if (reference_ != nullptr &&
                hashes_.back() != (*reference_)[static_cast<std::size_t>(shown)]) {
                differs_ = shown;
                return GoOn(false);
            }
        }
        return GoOn(frame < until_ && frame < static_cast<int>(inputs_.size()));
    }
    bool GameInput(InputFrame& input) override {
        input = inputs_[static_cast<std::size_t>(frame_)];
        return true;
    }

    const std::vector<std::uint64_t>& Hashes() const { return hashes_; }
    int Differs() const { return differs_; } // -1: no frame differed

  private:
    std::vector<InputFrame> inputs_;
    int from_;
    int until_;
    const std::vector<std::uint64_t>* reference_;
    int frame_ = 0;
    std::vector<std::uint64_t> hashes_;
    int differs_ = -1;
};

struct Span {
    int first = 0; // the frame that read the key down
    int last = 0;
};

} // namespace

LoopResult RunGameLoop(int presses, std::uint32_t seed, std::vector<int>& readToShownFrames,
                       bool& livePictureMatches) {
    LoopResult result;
    livePictureMatches = false;
    std::vector<std::int64_t> presentNs;
    LiveRun live(presses, seed);
    RecordPresentTimes(&presentNs);
    const int code = RunGame(Options(PlatformHost::Window), {&live});
    RecordPresentTimes(nullptr);
    live.Presser().Join();
    const std::vector<InputFrame>& inputs = live.Inputs();
    if (code != 0 || live.Failed() || presentNs.size() != inputs.size()) {
        std::fprintf(stderr,
                     "latency_bench: the live game did not run (%d, %zu presents for %zu "
                     "frames)\n",
                     code, presentNs.size(), inputs.size());
        return result;
    }

    // Each press is read as one span of frames with shoot down.
    std::vector<Span> spans;
    for (std::size_t f = 0; f < inputs.size(); ++f) {
        const bool down = inputs[f].Key(Button::Shoot);
        const bool before = f > 0 && inputs[f - 1].Key(Button::Shoot);
        if (down && !before) {
            spans.push_back({static_cast<int>(f), static_cast<int>(f)});
        } else if (down) {
            spans.back().last = static_cast<int>(f);
        }
    }
    const std::vector<KeyPresser::Press>& sent = live.Presser().Presses();
    result.presses = static_cast<int>(sent.size());
    if (spans.size() != sent.size()) {
        std::fprintf(stderr, "latency_bench: %zu presses sent, %zu read by the game\n", sent.size(),
                     spans.size());
        return result;
    }

    const int lastFrame = static_cast<int>(inputs.size()) - 1;
    Replay whole(inputs, spans.front().first, lastFrame + 1, nullptr);
    RunGame(Options(PlatformHost::Offscreen), {&whole});
    std::vector<std::uint64_t> reference(static_cast<std::size_t>(spans.front().first), 0);
    reference.insert(reference.end(), whole.Hashes().begin(), whole.Hashes().end());
    if (reference.size() < inputs.size()) {
        std::fprintf(stderr, "latency_bench: the offscreen replay ended early\n");
        return result;
    }
    livePictureMatches = reference.back() == live.LastPicture();

    int inPlay = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& span = spans[i];
        inPlay += live.Playing()[static_cast<std::size_t>(span.first)] ? 1 : 0;
        std::vector<InputFrame> without = inputs;
        for (int f = span.first; f <= span.last; ++f) {
            without[static_cast<std::size_t>(f)].SetKey(Button::Shoot, false);
        }
        Replay trial(std::move(without), span.first, span.first + kLongestLookFrames + 1,
                     &reference);
        RunGame(Options(PlatformHost::Offscreen), {&trial});
        if (trial.Differs() < 0) {
            ++result.unseen;
            continue;
        }
        readToShownFrames.push_back(trial.Differs() - span.first);
        result.latencyMs.push_back(
            static_cast<double>(presentNs[static_cast<std::size_t>(trial.Differs())] -
                                sent[i].downNs) /
            1e6);
    }
    std::printf("game: %d of %zu presses read in play; vsync %s\n", inPlay, spans.size(),
                live.Vsync() ? "on" : "off");
    result.ok = true;
    return result;
}
