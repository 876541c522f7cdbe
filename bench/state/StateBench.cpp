// The game state at the boss fight of the full playthrough (frame 8000, seed 1): how many bytes it
// saves to, and what saving and restoring it, or copying it, costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/session/GameLoop.h"
#include "input/InputScript.h"
#include "scene/GameMain.h"

namespace {

// Steps a GameLoop offscreen, without drawing, to this frame, feeding it the recorded input
// through Keep, and then times save, restore and copy on the state it stopped in. The benchmarks
// reach that state through gSession, so main must set it before they run and call Finish only
// afterwards.
constexpr int kBossFightFrame = 8000;

// Begin works out the frame's input from the script and GameInput hands it over, so Begin has to
// come first in each frame. It also keeps a pointer to the session, which it does not own.
class Keep : public FrameFeature {
  public:
    explicit Keep(const InputScript& script) : script_(script) {}
    Verdict Begin(int frame, GameSession& session) override {
        session_ = &session;
        unsigned char keys[256];
        int pad = 0;
        script_.StateAt(frame, keys, pad);
        input_ = InputFrameFromState(keys, pad);
        return {};
    }
    bool GameInput(InputFrame& input) override {
        input = input_;
        return true;
    }

    const GameSession* session_ = nullptr;

  private:
    // Held by reference, so the script must outlive this object.
    const InputScript& script_;
    InputFrame input_;
};

// Benchmark functions receive only their State, so the session reaches them through this global.
const GameSession* gSession = nullptr;

void BM_SaveAndRestore(benchmark::State& state) {
    // Built once outside the timed loop, so its construction is not part of the cost.
    GameState restored;
    std::string error;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<unsigned char> saved = gSession->Game().SaveState(gSession->State());
        bytes = saved.size();
        if (!gSession->Game().RestoreState(saved, restored, error)) {
            state.SkipWithError(error.c_str());
            // SkipWithError does not leave the loop by itself, hence the return.
            return;
        }
        benchmark::DoNotOptimize(restored.objects.size());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["objects"] = static_cast<double>(gSession->State().objects.size());
}
BENCHMARK(BM_SaveAndRestore)->Unit(benchmark::kMicrosecond);

void BM_CopyByValue(benchmark::State& state) {
    for (auto _ : state) {
        // The copy is also destroyed inside the iteration, so the time covers both.
        GameState copy = gSession->State();
        benchmark::DoNotOptimize(copy.objects.size());
    }
}
BENCHMARK(BM_CopyByValue)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::FILE* file = std::fopen(VELK_SOURCE_DIR "/tests/replays/full_playthrough.txt", "rb");
    std::string text;
    if (file != nullptr) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            text.append(buffer, got);
        }
        std::fclose(file);
    }
    InputScript script;
    InputScriptError error;
    if (!script.Parse(text, error)) {
        std::fprintf(stderr, "state_bench: cannot read the full playthrough\n");
        return 1;
    }
    Keep hooks(script);
    GameRunOptions options;
    options.host = PlatformHost::Offscreen;
    options.seed = 1;
    options.draw = false;
    options.dataDir = VELK_SOURCE_DIR;
    GameLoop loop(options, {&hooks});
    if (loop.Start() != 0) {
        return 1;
    }
    // Step can end the run early, so the frame number printed below tells which state was really
    // measured.
    while (loop.GameFrames() < kBossFightFrame && loop.Step()) {
    }
    gSession = hooks.session_;
    // Still null if Begin was never called.
    if (gSession == nullptr) {
        return 1;
    }
    std::printf("frame %d, map %d, %zu objects\n", loop.GameFrames(), gSession->State().mapNumber,
                gSession->State().objects.size());
    benchmark::RunSpecifiedBenchmarks();
    loop.Finish();
    return 0;
}
