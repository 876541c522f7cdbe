// The shell's feedback: the effects read from two frames' snapshots, and over real frames on the
// offscreen host that the effects play, are never the game's sounds, leave its trace as it was,
// survive a missing file, and that without the shell (as --classic runs) nothing is drawn over
// the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ShellRun.h"
#include "app/Feedback.h"
#include "app/session/FrameFeature.h"
#include "app/session/GameSession.h"
#include "platform/tools/PlatformTools.h"
#include "shell/KeyNames.h"

namespace {

using feedback::Effect;

ObjectSnapshot Player(std::int32_t hp, std::int32_t shotTimer = 0) {
    ObjectSnapshot player;
    player.kind = ObjectKind::Player;
    player.x = 100.0f;
    player.y = 300.0f;
    player.hp = hp;
    player.shotTimer = shotTimer;
    return player;
}

ObjectSnapshot Enemy(const std::string& name, float x, std::int32_t hp) {
    ObjectSnapshot enemy;
    enemy.kind = ObjectKind::Enemy;
    enemy.name = name;
    enemy.x = x;
    enemy.y = 380.0f;
    enemy.hp = hp;
    enemy.fullHp = name == "boss" ? 90 : 3;
    enemy.image = ImageHandle(65536);
    enemy.drawScale = 1.0f;
    return enemy;
}

ObjectSnapshot Block() {
    ObjectSnapshot block;
    block.kind = ObjectKind::Block;
    return block;
}

FrameSnapshot Frame(std::vector<ObjectSnapshot> objects, std::int32_t time = 5000,
                    GamePhase phase = GamePhase::Play, std::int32_t map = 3) {
    FrameSnapshot frame;
    frame.phase = phase;
    frame.timeCount = time;
    frame.mapNumber = map;
    frame.objects = std::move(objects);
    return frame;
}

struct Case {
    const char* what;
    FrameSnapshot before;
    FrameSnapshot after;
    std::vector<Effect> effects;
    bool hurt = false;
    bool died = false;
    bool timeUp = false;
};

TEST(FrameWatch, TellsWhatChangedBetweenTwoFrames) {
    FrameSnapshot hurryBefore = Frame({Player(20)}, 961);
    FrameSnapshot hurryAfter = Frame({Player(20)}, 960);
    hurryAfter.hurryUp = true;
    const std::vector<Case> cases = {
        {"nothing moves",
         Frame({Player(20), Enemy("teki1", 300, 2)}),
         Frame({Player(20), Enemy("teki1", 301, 2)}, 4999),
         {}},
        {"a shot", Frame({Player(20, 0)}), Frame({Player(20, 10)}), {Effect::Shot}},
        {"a shot while the last one's pose lasts",
         Frame({Player(20, 3)}),
         Frame({Player(20, 10)}),
         {Effect::Shot}},
        {"the pose running down is no shot", Frame({Player(20, 5)}), Frame({Player(20, 4)}), {}},
        {"hurt", Frame({Player(20)}), Frame({Player(19)}), {Effect::Hurt}, true},
        {"the last hit point",
         Frame({Player(1)}),
         Frame({Player(0)}),
         {Effect::Death},
         false,
         true},
        {"the clock runs out",
         Frame({Player(20)}, 0),
         Frame({Player(-80)}, -1),
         {Effect::Death},
         false,
         true,
         true},
        {"health picked up", Frame({Player(10)}), Frame({Player(15)}), {Effect::Pickup}},
        {"time picked up", Frame({Player(20)}, 500), Frame({Player(20)}, 2899), {Effect::Pickup}},
        {"an enemy hit",
         Frame({Player(20), Block(), Enemy("teki1", 300, 2)}),
         Frame({Player(20), Block(), Enemy("teki1", 302, 1)}),
         {Effect::EnemyHit}},
        {"an enemy destroyed",
         Frame({Player(20), Enemy("teki1", 300, 1)}),
         Frame({Player(20)}),
         {Effect::EnemyDown}},
        {"the first of two alike destroyed, the second unhurt",
         Frame({Player(20), Enemy("teki1", 200, 1), Enemy("teki1", 500, 2)}),
         Frame({Player(20), Enemy("teki1", 501, 2)}),
         {Effect::EnemyDown}},
        {"the second of two alike destroyed, the first hit",
         Frame({Player(20), Enemy("teki1", 200, 2), Enemy("teki1", 500, 1)}),
         Frame({Player(20), Enemy("teki1", 200, 1)}),
         {Effect::EnemyHit, Effect::EnemyDown}},
        {"a new enemy is neither hit nor destroyed",
         Frame({Player(20), Enemy("teki1", 200, 2)}),
         Frame({Player(20), Enemy("teki1", 200, 2), Enemy("teki2-shot", 300, 4)}),
         {}},
        {"the boss hit",
         Frame({Player(20), Enemy("boss", 400, 50)}),
         Frame({Player(20), Enemy("boss", 399, 49)}),
         {Effect::BossHit}},
        {"the boss destroyed",
         Frame({Player(20), Enemy("boss", 400, 1)}),
         Frame({Player(20)}, 5000, GamePhase::VictoryPause),
         {Effect::BossDown}},
        {"another map: its enemies are not destroyed ones",
         Frame({Player(20), Enemy("teki1", 600, 1)}, 5000, GamePhase::Play, 3),
         Frame({Player(20), Enemy("teki2", 100, 1)}, 4999, GamePhase::Play, 4),
         {Effect::MapChange}},
        {"a new game from the title",
         Frame({}, 14450, GamePhase::Title, 0),
         Frame({Player(20, 10)}, 14449, GamePhase::Play, 0),
         {}},
        {"back to the title after a death",
         Frame({Player(0)}, 300),
         Frame({Player(20)}, 14450, GamePhase::Title, 0),
         {}},
        {"the ending",
         Frame({Player(20)}, 3000, GamePhase::VictoryPause),
         Frame({Player(20)}, 3000, GamePhase::Ending),
         {}},
        {"hurry-up is a cue, not a sound", hurryBefore, hurryAfter, {}},
    };
    for (const Case& c : cases) {
        feedback::FrameWatch watch;
        EXPECT_TRUE(watch.Step(c.before).effects.empty()) << c.what << ": the first frame";
        const feedback::Changes& changes = watch.Step(c.after);
        EXPECT_EQ(changes.effects, c.effects) << c.what;
        EXPECT_EQ(changes.hurt, c.hurt) << c.what;
        EXPECT_EQ(changes.died, c.died) << c.what;
        EXPECT_EQ(changes.timeUp, c.timeUp) << c.what;
    }
    feedback::FrameWatch watch;
    watch.Step(hurryBefore);
    EXPECT_TRUE(watch.Step(hurryAfter).hurryUp);
    EXPECT_FALSE(watch.Step(hurryAfter).hurryUp) << "once";
}

TEST(FrameWatch, AHitEnemyFlashesForAFewFramesWhereverItIsInTheList) {
    feedback::FrameWatch watch;
    watch.Step(Frame({Player(20), Block(), Enemy("teki1", 300, 3), Enemy("teki2", 400, 2)}));
    // The second enemy is hit; a bullet now stands between them in the list.
    ObjectSnapshot bullet;
    bullet.kind = ObjectKind::Bullet;
    watch.Step(
        Frame({Player(20), Block(), Enemy("teki1", 301, 3), bullet, Enemy("teki2", 401, 1)}));
    EXPECT_EQ(watch.Flash(), (std::vector<int>{0, 0, 0, 0, feedback::kEnemyFlashFrames}));
    // The first enemy is destroyed: the second keeps its flash, one frame less.
    watch.Step(Frame({Player(20), Block(), Enemy("teki2", 402, 1)}));
    EXPECT_EQ(watch.Flash(), (std::vector<int>{0, 0, feedback::kEnemyFlashFrames - 1}));
    for (int i = 0; i < feedback::kEnemyFlashFrames; ++i) {
        watch.Step(Frame({Player(20), Block(), Enemy("teki2", 402, 1)}));
    }
    EXPECT_EQ(watch.Flash(), (std::vector<int>{0, 0, 0}));
}

constexpr int kZ = shell::kKeyZ;
constexpr int kX = shell::kKeyX;
constexpr int kStartPress = 130;
constexpr int kIdleStart = 150;

std::function<void(int)> Keys(const std::function<std::set<int>(int)>& keysAt) {
    return [keysAt](int frame) {
        unsigned char keys[256] = {};
        for (int code : keysAt(frame)) {
            keys[code] = 1;
        }
        SetScriptedInput(keys, 0);
    };
}

// Starts a game and shoots every ten frames, standing: the first enemies walk into the shots.
std::set<int> StartAndShoot(int f) {
    std::set<int> keys;
    if (f >= kStartPress && f < kStartPress + 2) {
        keys.insert(kZ);
    }
    if (f > kStartPress + 10 && f % 10 == 0) {
        keys.insert(kX);
    }
    return keys;
}

TEST(Feedback, EffectsPlayOverRealFramesAndAreNoneOfTheGamesSounds) {
    TakePlayedEffects(); // what earlier tests left
    ShellRun run;
    ScriptedPlayer player(600, Keys(StartAndShoot), run.tracePath());
    ASSERT_EQ(run.Run(player, 1), 0);
    const std::vector<std::string> played = TakePlayedEffects();
    const auto count = [&played](Effect effect) {
        return std::count(played.begin(), played.end(), feedback::EffectPath(effect));
    };
    EXPECT_GE(count(Effect::Shot), 20);
    EXPECT_GE(count(Effect::EnemyHit) + count(Effect::EnemyDown), 1);
    EXPECT_EQ(count(Effect::Death), 0);

    // The trace names the game's sounds only, and the run replays to it without the shell.
    const std::string trace = ReadText(run.tracePath());
    ASSERT_NE(trace.find("\"snd\":[[\"start\",\"file/audio/"), std::string::npos)
        << "the game's own sounds are there";
    EXPECT_EQ(trace.find("effects/"), std::string::npos);
    const std::string replayed = run.home.Path() + "/replayed.jsonl";
    ASSERT_TRUE(ReplayRun(run.runPath(), replayed));
    EXPECT_EQ(ReadText(replayed), trace);
}

// The replay tool with and without the shell around the frames: the same trace.
TEST(Feedback, APlaythroughKeepsItsTraceWithTheShellAround) {
    TempFolder folder;
    const auto trace = [&folder](const std::string& extra, const std::string& name) {
        const std::string path = folder.Path() + "/" + name;
        const std::string command = std::string("cd '") + VELK_SOURCE_DIR + "' && '" +
                                    VELK_REPLAY_TOOL +
                                    "' --input tests/replays/full_playthrough.txt --frames 7700"
                                    " --seed 1 --trace '" +
                                    path + "'" + extra;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadText(path);
    };
    const std::string plain = trace("", "plain.jsonl");
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(plain == trace(" --shell", "shell.jsonl")) << "the traces differ";
}

// A run of the given frames through the shell, or without one as --classic runs, with the
// presented pixel at (x, y) read after frame `at`.
struct PixelRun : FrameFeature {
    PixelRun(int frames, int at, int x, int y, std::function<std::set<int>(int)> keys)
        : frames_(frames), at_(at), x_(x), y_(y), keys_(std::move(keys)) {}
    Verdict Begin(int frame, GameSession& /*session*/) override {
        if (frame == at_ + 1) {
            pixel = ReadPresentedPixel(x_, y_);
            for (int y = 0; y < areaHeight; ++y) {
                for (int x = 0; x < areaWidth; ++x) {
                    area.push_back(ReadPresentedPixel(x_ + x, y_ + y));
                }
            }
            if (!shot.empty()) {
                SaveScreenshot(shot.c_str());
            }
        }
        if (frame >= frames_) {
            return GoOn(false);
        }
        Keys(keys_)(frame);
        return GoOn(true);
    }
    Color pixel = 0;
    int areaWidth = 0; // the pixels of this area from (x, y) on go into `area`
    int areaHeight = 0;
    std::vector<Color> area;
    std::string shot; // where the picture goes, when set
    int frames_;
    int at_;
    int x_;
    int y_;
    std::function<std::set<int>(int)> keys_;
};

Color PixelAfter(int frames, int at, int x, int y, bool withShell,
                 const std::string& dataDir = VELK_SOURCE_DIR) {
    PixelRun hooks(frames, at, x, y,
                   [](int f) { return f == kIdleStart ? std::set<int>{kZ} : std::set<int>{}; });
    GameRunOptions run;
    run.host = PlatformHost::Offscreen;
    run.dataDir = dataDir;
    run.seed = 1;
    if (!withShell) {
        EXPECT_EQ(RunGame(run, {&hooks}), 0);
        return hooks.pixel;
    }
    PlayerShellOptions options; // no folders: the defaults
    PlayerShell shell(options);
    std::string problem;
    EXPECT_TRUE(shell.Prepare(run, problem)) << problem;
    EXPECT_EQ(RunGame(run, {&hooks, &shell}), 0);
    return hooks.pixel;
}

// Standing still after a start in frame 150, the hero is first hurt in frame 386 (seed 1); the
// red edge shows at once.
constexpr int kFirstHurt = 386;

int Red(Color c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
int Blue(Color c) {
    return static_cast<int>(c & 0xFF);
}

TEST(Feedback, TheHurtFlashIsTheShellsAndNoneWithoutIt) {
    // The top edge, above the hit points: the game draws its background there.
    const Color before = PixelAfter(kFirstHurt, kFirstHurt - 1, 320, 3, true);
    const Color flashed = PixelAfter(kFirstHurt + 1, kFirstHurt, 320, 3, true);
    const Color classic = PixelAfter(kFirstHurt + 1, kFirstHurt, 320, 3, false);
    EXPECT_GT(Red(flashed) - Blue(flashed), Red(before) - Blue(before) + 60)
        << std::hex << before << " " << flashed;
    EXPECT_EQ(classic, before) << "the game's own picture, nothing over it";
}

TEST(Feedback, AMissingEffectFileIsAWarningAndTheGameGoesOn) {
    namespace fs = std::filesystem;
    TempFolder folder;
    fs::copy(fs::path(VELK_SOURCE_DIR) / "file", fs::path(folder.Path()) / "file",
             fs::copy_options::recursive);
    fs::remove(fs::path(folder.Path()) / "file/effects/hurt.ogg");
    testing::internal::CaptureStderr();
    const Color flashed = PixelAfter(kFirstHurt + 1, kFirstHurt, 320, 3, true, folder.Path());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("file/effects/hurt.ogg"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("file/effects/shot.ogg"), std::string::npos) << errors;
    EXPECT_GT(Red(flashed) - Blue(flashed), 60) << "the rest of the feedback is there";
}

} // namespace

// The settings that change what is drawn: a rebound jump and shoot show on the title, and the
// clear clock is drawn on its dark panel. `settingsText` is settings.toml's.
struct SettingsRun {
    explicit SettingsRun(const std::string& settingsText) {
        std::filesystem::create_directories(home.Path() + "/config");
        std::ofstream(home.Path() + "/config/settings.toml") << settingsText;
    }
    // The pixel at (x, y) of the picture presented after loop frame `at` (and the area of
    // width x height from there, in `area`).
    Color PixelAfter(int at, int x, int y, int width = 0, int height = 0) {
        PixelRun hooks(at + 1, at, x, y,
                       [](int f) { return f == kIdleStart ? std::set<int>{kZ} : std::set<int>{}; });
        GameRunOptions run;
        run.host = PlatformHost::Offscreen;
        run.dataDir = VELK_SOURCE_DIR;
        run.seed = 1;
        PlayerShellOptions options;
        options.configFolder = home.Path() + "/config";
        PlayerShell shell(options);
        std::string problem;
        EXPECT_TRUE(shell.Prepare(run, problem)) << problem;
        hooks.areaWidth = width;
        hooks.areaHeight = height;
        EXPECT_EQ(RunGame(run, {&hooks, &shell}), 0);
        area = hooks.area;
        return hooks.pixel;
    }
    TempFolder home;
    std::vector<Color> area;
};

TEST(Feedback, TheTitleShowsTheReboundStartKeyAndTheClearClockItsPanel) {
    // On the title, the picture's "Press Z" is covered by "Press Space".
    const std::string rebound = "[keys]\njump = [0x39]\nshoot = [0x1D]\n";
    SettingsRun plain("");
    plain.PixelAfter(140, 240, 200, 170, 40);
    SettingsRun shown(rebound);
    shown.PixelAfter(140, 240, 200, 170, 40);
    ASSERT_EQ(plain.area.size(), shown.area.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < plain.area.size(); ++i) {
        changed += plain.area[i] != shown.area[i] ? 1 : 0;
    }
    EXPECT_GT(changed, plain.area.size() / 3);
    // In play, the clear clock's panel is black where the game's red digits were drawn.
    const std::string clear = "[display]\nhigh_contrast_clock = true\n";
    EXPECT_EQ(SettingsRun(clear).PixelAfter(200, 540, 36), 0x000000u);
    EXPECT_NE(SettingsRun("").PixelAfter(200, 540, 36), 0x000000u);
}
