// One of the player's features run by itself in the game's frame loop on the offscreen host and
// the shipped data: the shared context, its keyboard read by PlayerKeys, the features under test
// and a probe last of all, stepped one loop frame at a time with the keys a test holds down.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../shell/TempFolder.h"
#include "app/player/PlayerContext.h"
#include "app/player/PlayerKeys.h"
#include "app/session/FrameFeature.h"
#include "app/session/GameLoop.h"
#include "app/session/GameSession.h"
#include "scene/GameMain.h"
#include "shell/KeyNames.h"

// The sounds the context reaches, counted instead of played.
class CountedSounds : public PlayerSounds {
  public:
    void StartSounds() override { ++started; }
    void ApplyVolume(const shell::Settings& /*settings*/) override { ++volumes; }
    void PauseSound() override { ++pauses; }
    void ForgetSounds() override { ++forgets; }

    int started = 0;
    int volumes = 0;
    int pauses = 0;
    int forgets = 0;
};

// Last in the loop: the session for the test, and the snapshot of each game frame.
class Probe : public FrameFeature {
  public:
    Verdict Begin(int /*frame*/, GameSession& session) override {
        session_ = &session;
        return {};
    }
    void AfterGame(int /*frame*/, const GameSession& session) override {
        snapshots.push_back(session.Snapshot());
    }

    GameSession* session_ = nullptr;
    std::vector<FrameSnapshot> snapshots;
};

class FeatureTest : public ::testing::Test {
  protected:
    static PlayerShellOptions Options(const TempFolder& home) {
        PlayerShellOptions options;
        options.configFolder = home.Path() + "/config";
        options.dataHome = home.Path() + "/data";
        options.version = "test";
        options.seed = 7;
        options.keepSeed = true;
        return options;
    }

    // Reads the settings as the shell does, starts the loop with `features` after the keys and
    // runs no frame yet.
    void Start(std::vector<FrameFeature*> features) {
        context.sounds = &sounds;
        GameRunOptions run;
        run.host = PlatformHost::Offscreen;
        run.dataDir = VELK_SOURCE_DIR;
        context.LoadSettings(run);
        features.insert(features.begin(), &keys);
        features.push_back(&probe);
        loop = std::make_unique<GameLoop>(run, features);
        ASSERT_EQ(loop->Start(), 0);
    }
    // The features' End and the platform's, while the features are still there.
    void TearDown() override { loop.reset(); }

    // One loop frame with `down` (scan codes) held.
    void Step(std::initializer_list<int> down = {}) {
        unsigned char raw[256] = {};
        for (int code : down) {
            raw[code] = 1;
        }
        SetScriptedInput(raw, 0);
        ASSERT_TRUE(loop->Step());
    }
    void Steps(int count, std::initializer_list<int> down = {}) {
        for (int i = 0; i < count; ++i) {
            Step(down);
        }
    }
    // Past the logo (120 frames) and into play with Z.
    void StartPlay() {
        Steps(125);
        Step({shell::kKeyZ});
        Step();
        ASSERT_EQ(State().phase, GamePhase::Play);
    }

    GameSession& Session() const { return *probe.session_; }
    const GameState& State() const { return probe.session_->State(); }
    std::vector<unsigned char> Bytes(const GameState& state) const {
        return Session().Game().SaveState(state);
    }
    const FrameSnapshot& LastSnapshot() const { return probe.snapshots.back(); }

    TempFolder home;
    PlayerContext context{Options(home)};
    CountedSounds sounds;
    PlayerKeys keys{context};
    Probe probe;
    std::unique_ptr<GameLoop> loop;
};
