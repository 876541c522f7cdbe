// One whole frame of play (update pass, draws to the offscreen host, sweep, exits) on a map of
// 60 blocks and 30 enemies with 200 bullets in flight; the same frame with nothing updated (the
// victory pause: draws, sweep and exits only); the update pass alone, the frame's logic; the
// frame's snapshot, which the player's shell is given every frame; and LoadAssets on the shipped
// data folder (file/ at the top of the tree), skipped when it is absent.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/session/GameSession.h"
#include "objects/Bullet.h"
#include "objects/Player.h"
#include "platform/Platform.h"
#include "scene/FrameSnapshot.h"
#include "scene/GameMain.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBlocks = 60;
constexpr int kEnemies = 30;
constexpr std::size_t kBullets = 200;

const char* const kBehaviours[] = {"teki1", "teki1-2", "teki2", "teki2-2",    "teki2-shot",
                                   "teki3", "teki3-j", "teki4", "teki4-j",    "teki5",
                                   "teki6", "teki7",   "teki8", "teki5-left", "teki4-jleft"};

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A data folder whose map 0 holds the busy scene; images and sounds from the scene tests' plain
// fixture, so that every draw and sound goes through a valid handle.
fs::path MakeBusyData() {
    std::string pattern = (fs::temp_directory_path() / "velk-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    fs::path root = pattern; // not const: returned by moving
    fs::create_directories(root / "file");
    const fs::path fixture = fs::path(VELK_SOURCE_DIR) / "tests/scene/fixtures/plain/file";
    fs::copy(fixture / "graph", root / "file/graph", fs::copy_options::recursive);
    fs::copy(fixture / "audio", root / "file/audio", fs::copy_options::recursive);

    const std::string head = "objects\r\n";
    std::string map0 =
        "width,60\r\nleft,1,1,1\r\nright,1,1,1\r\ntop,1,1,1\r\nbottom,1,1,1\r\n" + head;
    for (int i = 0; i < 40; ++i) { // the floor, one tile per block
        map0 += "block," + std::to_string(i) + ",14,1,1\r\n";
    }
    for (int i = 40; i < kBlocks; ++i) { // ledges and the far floor
        map0 += "block," + std::to_string((i - 40) * 3) + "," + std::to_string(6 + (i % 5)) +
                ",2,1\r\n";
    }
    for (int i = 0; i < kEnemies; ++i) {
        map0 += "enemy," + std::to_string(3 + i * 2 % 56) + ",12," +
                kBehaviours[i % (sizeof kBehaviours / sizeof *kBehaviours)] + "\r\n";
    }
    WriteText(root / "file/mapdata/map0.csv", map0);
    for (int n = 1; n < 25; ++n) {
        WriteText(root / ("file/mapdata/map" + std::to_string(n) + ".csv"),
                  "width,20\r\nleft,0,1,1\r\nright,0,1,1\r\ntop,0,1,1\r\nbottom,0,1,1\r\n" + head +
                      "block,0,14,20,1\r\n");
    }
    std::string table = "name,width,height,hp,image\r\n";
    for (const char* name : kBehaviours) {
        table += std::string(name) + ",32,32,1000000,enemy.png\r\n"; // they never die here
    }
    WriteText(root / "file/enemyData.csv", table);
    return root;
}

class PlatformOn {
  public:
    explicit PlatformOn(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
        SetPlatformHost(PlatformHost::Offscreen);
        started_ = StartPlatform() == 0;
    }
    ~PlatformOn() {
        if (started_) {
            EndPlatform();
        }
        fs::current_path(previous_);
    }
    bool started() const { return started_; }

  private:
    fs::path previous_;
    bool started_ = false;
};

std::size_t CountBullets(const GameState& game) {
    std::size_t count = 0;
    for (const std::unique_ptr<CGMainObject>& object : game.objects) {
        count += object->GetKind() == ObjectKind::Bullet ? 1 : 0;
    }
    return count;
}

// Half the shots are the player's (power 0: they vanish on an enemy but hurt nobody), half the
// enemies' (they fly through the player); both walk the whole list every frame.
void TopUpBullets(GameState& game, std::uint32_t& seed) {
    for (std::size_t n = CountBullets(game); n < kBullets; ++n) {
        seed = seed * 1664525u + 1013904223u;
        const float x = static_cast<float>(seed % 1900u) + 10.0f;
        const float y = static_cast<float>((seed >> 12) % 380u) + 50.0f;
        const float vx = (seed & 0x100u) != 0 ? 4.0f : -4.0f;
        const std::int32_t owner = static_cast<std::int32_t>(n % 2);
        game.Add(std::make_unique<CBullet>(game, x, y, vx, 0.0f, 8.0f, 8.0f, owner, 0));
    }
}

// Keeps the scene in play: full health, time left, the player on the map.
void KeepPlaying(GameState& game) {
    CGMainObject* player = game.Player();
    player->hp = 20;
    if (player->GetY() > 400.0f || player->GetX() < 0.0f || player->GetX() > 1900.0f) {
        player->SetPos(300.0f, 300.0f);
    }
    game.timeCount = 10000;
}

// A whole frame as the game is run, with the key counts as they stand: the rules, what they asked
// for passed on to the platform, the picture shown.
void WholeFrame(const CGameMain& scene, GameState& game, DrawList& picture) {
    scene.Rules(game, &picture);
    PassGameEvents(scene, game.events);
    game.events.Clear();
    ShowPicture(picture);
}

void SetPhase(GameState& game, GamePhase phase, std::int32_t phaseFrames) {
    game.phase = phase;
    game.phaseFrames = phaseFrames;
}

enum class Measure { WholeFrame, StillFrame, UpdatePass, Snapshot };

void RunFrames(benchmark::State& state, Measure measure) {
    const fs::path data = MakeBusyData();
    {
        PlatformOn platform(data);
        if (!platform.started()) {
            state.SkipWithError("the offscreen platform did not start");
            return;
        }
        CGameMain scene;
        scene.LoadAssets();
        if (!scene.FatalDataError().empty()) {
            state.SkipWithError(scene.FatalDataError().c_str());
            return;
        }
        GameState game = scene.NewState(1);
        scene.SetMap(game, 0, 300, 300);
        PassGameEvents(scene, game.events);
        game.events.Clear();
        SetPhase(game, GamePhase::Play, game.phaseFrames);
        DrawList picture;
        std::uint32_t seed = 12345;
        for (int warm = 0; warm < 120; ++warm) { // let enemies settle and start shooting
            TopUpBullets(game, seed);
            KeepPlaying(game);
            WholeFrame(scene, game, picture);
        }
        std::size_t objects = 0;
        FrameSnapshot snapshot;
        for (auto _ : state) {
            state.PauseTiming();
            TopUpBullets(game, seed);
            KeepPlaying(game);
            if (measure == Measure::StillFrame) {
                SetPhase(game, GamePhase::VictoryPause, 0);
            }
            objects += game.objects.size();
            if (measure == Measure::Snapshot) {
                WholeFrame(scene, game, picture);
                state.ResumeTiming();
                scene.FillSnapshot(game, snapshot);
                benchmark::DoNotOptimize(snapshot.objects.data());
                continue;
            }
            state.ResumeTiming();
            if (measure != Measure::UpdatePass) {
                WholeFrame(scene, game, picture);
                continue;
            }
            // The scene's update pass alone (objects appended during it are reached), then the
            // rest of the frame untimed, as a still frame, to draw and sweep.
            for (auto it = game.objects.begin(); it != game.objects.end(); ++it) {
                (*it)->Update();
            }
            state.PauseTiming();
            SetPhase(game, GamePhase::VictoryPause, 0);
            WholeFrame(scene, game, picture);
            SetPhase(game, GamePhase::Play, game.phaseFrames);
            state.ResumeTiming();
        }
        state.counters["objects"] =
            static_cast<double>(objects) / static_cast<double>(state.iterations());
    }
    fs::remove_all(data);
}

void BM_PlayFrame(benchmark::State& state) {
    RunFrames(state, Measure::WholeFrame);
}
void BM_StillFrame(benchmark::State& state) {
    RunFrames(state, Measure::StillFrame);
}
void BM_UpdatePass(benchmark::State& state) {
    RunFrames(state, Measure::UpdatePass);
}

void BM_FillSnapshot(benchmark::State& state) {
    RunFrames(state, Measure::Snapshot);
}

void BM_LoadAssetsShipped(benchmark::State& state) {
    const fs::path root = VELK_SOURCE_DIR;
    if (!fs::exists(root / "file/mapdata/map0.csv") || !fs::exists(root / "file/enemyData.csv")) {
        state.SkipWithError("no shipped data folder (file/) at the top of the tree");
        return;
    }
    PlatformOn platform(root);
    if (!platform.started()) {
        state.SkipWithError("the offscreen platform did not start");
        return;
    }
    for (auto _ : state) {
        CGameMain scene;
        scene.LoadAssets();
        if (!scene.FatalDataError().empty()) {
            state.SkipWithError(scene.FatalDataError().c_str());
            break;
        }
        benchmark::DoNotOptimize(scene.Maps().data());
    }
}

} // namespace

BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdatePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAssetsShipped)->Unit(benchmark::kMillisecond);
