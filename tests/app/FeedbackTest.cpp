// The shell's feedback: the effects and flashes played from the frame's events, and over real
// frames on the offscreen host that the effects play, are never the game's sounds, leave its trace
// as it was, survive a missing file, and that without the shell (as --classic runs) nothing is
// drawn over the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ShellRun.h"
#include "app/player/Feedback.h"
#include "app/session/FrameFeature.h"
#include "app/session/GameSession.h"
#include "platform/tools/PlatformTools.h"
#include "shell/KeyNames.h"

namespace {

using feedback::Effect;

ObjectSnapshot Object(ObjectKind kind) {
    ObjectSnapshot object;
    object.kind = kind;
    return object;
}

// A frame in play whose list holds `count` objects, the player first and enemies after it.
FrameSnapshot Frame(std::size_t count, GamePhase phase = GamePhase::Play) {
    FrameSnapshot frame;
    frame.phase = phase;
    frame.timeCount = 5000;
    frame.objects.assign(count, Object(ObjectKind::Enemy));
    if (count > 0) {
        frame.objects.front() = Object(ObjectKind::Player);
    }
    return frame;
}

GameEvents Events(std::vector<GameEvents::Happened> happened) {
    GameEvents events;
    events.happened = std::move(happened);
    return events;
}

struct Case {
    const char* what;
    std::vector<GameEvents::Happened> happened;
    std::vector<Effect> effects;
    bool hurt = false;
    bool died = false;
    bool timeUp = false;
    bool hurryUp = false;
};

TEST(FrameWatch, PlaysWhatTheFramesEventsSayHappened) {
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"a shot", {{Happening::Shot, 5}}, {Effect::Shot}},
        {"an enemy hit", {{Happening::EnemyHit, 2}}, {Effect::EnemyHit}},
        {"an enemy down",
         {{Happening::EnemyDown, 2}, {Happening::Removed, 2}},
         {Effect::EnemyDown}},
        {"the boss hit", {{Happening::BossHit, 3}}, {Effect::BossHit}},
        {"the boss down", {{Happening::BossDown, 3}}, {Effect::BossDown}},
        {"hurt", {{Happening::Hurt, 0}}, {Effect::Hurt}, true},
        {"fallen", {{Happening::Died, 0}}, {Effect::Death}, false, true},
        {"fallen as the clock ran out",
         {{Happening::TimeUp, 0}, {Happening::Died, 0}},
         {Effect::Death},
         false,
         true,
         true},
        {"the clock runs out on a hero already down", {{Happening::TimeUp, 0}}, {}},
        {"a pickup", {{Happening::Pickup, 4}}, {Effect::Pickup}},
        {"an exit", {{Happening::MapShown, -1}, {Happening::MapChange, -1}}, {Effect::MapChange}},
        {"a new game is no exit", {{Happening::MapShown, -1}}, {}},
        {"the hurry-up is a cue, not a sound",
         {{Happening::HurryUp, -1}},
         {},
         false,
         false,
         false,
         true},
        {"a shot out of the way is heard by nobody", {{Happening::Removed, 5}}, {}},
        {"each effect once, in their order",
         {{Happening::EnemyDown, 3},
          {Happening::Shot, 6},
          {Happening::EnemyHit, 2},
          {Happening::EnemyDown, 4},
          {Happening::Hurt, 0}},
         {Effect::Shot, Effect::EnemyHit, Effect::EnemyDown, Effect::Hurt},
         true},
    };
    for (const Case& c : cases) {
        feedback::FrameWatch watch;
        const feedback::Changes& changes = watch.Step(Frame(6), Events(c.happened));
        EXPECT_EQ(changes.effects, c.effects) << c.what;
        EXPECT_EQ(changes.hurt, c.hurt) << c.what;
        EXPECT_EQ(changes.died, c.died) << c.what;
        EXPECT_EQ(changes.timeUp, c.timeUp) << c.what;
        EXPECT_EQ(changes.hurryUp, c.hurryUp) << c.what;
        EXPECT_TRUE(watch.Step(Frame(6), GameEvents{}).effects.empty()) << c.what << ": once";
    }
}

TEST(FrameWatch, AHitEnemysFlashFollowsItsPlaceAsTheListChanges) {
    constexpr int kFull = feedback::kEnemyFlashFrames;
    feedback::FrameWatch watch;
    // Places 3 and 5 hit; the shot at 6 and the enemy at 2 taken out: they move up to 2 and 4.
    watch.Step(Frame(5), Events({{Happening::EnemyHit, 3},
                                 {Happening::BossHit, 5},
                                 {Happening::Removed, 6},
                                 {Happening::EnemyDown, 2},
                                 {Happening::Removed, 2}}));
    EXPECT_EQ(watch.Flash(), (std::vector<int>{0, 0, kFull, 0, kFull}));
    // One taken out after them changes nothing; one before them moves both.
    watch.Step(Frame(5), Events({{Happening::Removed, 5}}));
    EXPECT_EQ(watch.Flash(), (std::vector<int>{0, 0, kFull - 1, 0, kFull - 1}));
    watch.Step(Frame(4), Events({{Happening::Removed, 1}}));
    EXPECT_EQ(watch.Flash(), (std::vector<int>{0, kFull - 2, 0, kFull - 2}));
    // Hit again: white from the start; the other runs out.
    watch.Step(Frame(4), Events({{Happening::EnemyHit, 3}}));
    for (int i = 0; i < 3; ++i) {
        watch.Step(Frame(4), GameEvents{});
    }
    EXPECT_EQ(watch.Flash(), (std::vector<int>{0, 0, 0, kFull - 3}));
    // One hit and brought down in the same frame leaves no white on what takes its place.
    watch.Step(
        Frame(3),
        Events({{Happening::EnemyHit, 2}, {Happening::EnemyDown, 2}, {Happening::Removed, 2}}));
    EXPECT_EQ(watch.Flash(), (std::vector<int>{0, 0, kFull - 4}));
}

TEST(FrameWatch, NoFlashOutlastsItsList) {
    const auto hit = Events({{Happening::EnemyHit, 2}});
    struct Case {
        const char* what;
        GameEvents events;
        GamePhase phase;
        bool forget;
    };
    const Case cases[] = {
        {"another map (hit on the way out)",
         Events({{Happening::EnemyHit, 1}, {Happening::MapShown, -1}, {Happening::MapChange, -1}}),
         GamePhase::Play, false},
        {"back to the title", GameEvents{}, GamePhase::Title, false},
        {"the ending", GameEvents{}, GamePhase::Ending, false},
        {"a practice load", GameEvents{}, GamePhase::Play, true},
    };
    for (const Case& c : cases) {
        feedback::FrameWatch watch;
        watch.Step(Frame(4), hit);
        ASSERT_EQ(watch.Flash()[2], feedback::kEnemyFlashFrames) << c.what;
        if (c.forget) {
            watch.Forget();
        }
        watch.Step(Frame(4, c.phase), c.events);
        EXPECT_EQ(watch.Flash(), (std::vector<int>(4, 0))) << c.what;
    }
    // The victory pause is still the field: the boss's last flash runs on there.
    feedback::FrameWatch watch;
    watch.Step(Frame(4), hit);
    watch.Step(Frame(4, GamePhase::VictoryPause), GameEvents{});
    EXPECT_EQ(watch.Flash()[2], feedback::kEnemyFlashFrames - 1);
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
