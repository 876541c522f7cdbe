/*
 * Plays the scene frame by frame and checks when it moves between logo, title, play, victory pause
 * and ending, and what each of those frames draws and sounds. Tests bring the state close to a
 * change by setting the phase, the clock or a dead object, then run Frame and look at the state
 * and the recorder. The recorder holds one frame's calls, so checks on drawing and music must
 * follow directly after the frame they are about. Many expected numbers hang on whether the frame
 * that changes the phase is itself counted.
 */
#include <string>

#include "SceneSupport.h"
#include "objects/Effect.h"
#include "objects/GameState.h"
#include "objects/Sprite.h"

namespace {

class SceneFlow : public SceneTest {
  protected:
    // Frames until the title image shows, counting those that show the logo.
    int LogoFrames() {
        // The frame that ends the loop has been played too but is not counted, so on return the
        // scene already shows the title.
        int logo = 0;
        for (;;) {
            Frame();
            if (ShowedLogo()) {
                EXPECT_EQ(state.phase, GamePhase::Title);
                ++logo;
            } else {
                EXPECT_TRUE(ShowedImage(2)) << "after " << logo << " logo frames";
                return logo;
            }
        }
    }
    // Takes any text drawn as the status display; the ending screen draws none.
    bool ShowedStatus() const { return !recorder.Of(SDrawCall::Text).empty(); }
    // Map 4 has the boss as its only enemy. EXPECT is used because ASSERT works only in functions
    // returning void, so callers must check for null themselves.
    CEnemy* ShowBoss() {
        SetMap(4, 100, 300);
        const std::vector<CEnemy*> enemies = All<CEnemy>(ObjectKind::Enemy);
        EXPECT_EQ(enemies.size(), 1u);
        return enemies.empty() ? nullptr : enemies[0];
    }
};

TEST_F(SceneFlow, LogoFor120FramesAtStartAnd119AfterEachReturn) {
    EXPECT_EQ(LogoFrames(), 120);

    // Back from the ending screen.
    StartPlay();
    // Past the 60 frames in which the ending ignores keys, so the press in the next frame is taken
    // at once.
    SetPhase(GamePhase::Ending, 61);
    Frame({Button::Shoot});
    ASSERT_EQ(state.phase, GamePhase::Title);
    // The frame that returned to the title already counted as its first, which leaves 120 - 1 =
    // 119 logo frames.
    EXPECT_EQ(LogoFrames(), 119);

    // Back from a game over.
    StartPlay();
    state.Add(std::make_unique<CEffect>(state, 100, 100));
    // Sweeping a dead effect is what ends the game; killing it here saves waiting for the tune.
    state.objects.back()->Kill();
    Frame();
    ASSERT_EQ(state.phase, GamePhase::Title);
    EXPECT_EQ(LogoFrames(), 119);
}

TEST_F(SceneFlow, TheFrameThatLeavesTheTitleAlreadyPlays) {
    for (int frame = 0; frame < 120; ++frame) {
        Frame({Button::Jump, Button::Shoot}); // the logo ignores every key
        ASSERT_EQ(state.phase, GamePhase::Title);
    }
    Frame();
    // The first title frame starts the title music, looped.
    EXPECT_TRUE(ShowedImage(2));
    EXPECT_NE(std::find(recorder.starts.begin(), recorder.starts.end(),
                        std::make_pair(scene->TrackHandle(2), kPlayLoop)),
              recorder.starts.end());
    Frames(10);
    EXPECT_EQ(state.phase, GamePhase::Title);

    Frame({Button::Jump});
    EXPECT_EQ(state.phase, GamePhase::Play);
    // One less than the full play time: the frame that leaves the title also takes its step off
    // the clock.
    EXPECT_EQ(state.timeCount, 14449);
    EXPECT_EQ(state.phaseFrames, 1);
    EXPECT_EQ(Player()->counter, 1); // updated in this frame
    EXPECT_TRUE(ShowedStatus());
    EXPECT_NE(std::find(recorder.stops.begin(), recorder.stops.end(), scene->TrackHandle(2)),
              recorder.stops.end());
    EXPECT_EQ(recorder.starts.back(), std::make_pair(scene->TrackHandle(0), kPlayLoop));
}

TEST_F(SceneFlow, VictoryPauseEndsInFrameF61AndTheEndingShowsFromF62) {
    StartPlay();
    CEnemy* boss = ShowBoss();
    ASSERT_NE(boss, nullptr);
    boss->Kill();
    Frame(); // frame F: the boss is swept
    EXPECT_EQ(state.phase, GamePhase::VictoryPause);
    EXPECT_TRUE(All(ObjectKind::Enemy).empty());

    // Kept to show that the pause ignores the keys pressed in the loop below.
    const float x = Player()->GetX();
    const float y = Player()->GetY();
    const std::int32_t time = state.timeCount;
    for (int frame = 1; frame <= 60; ++frame) {
        Frame({Button::Jump, Button::Shoot});
        ASSERT_EQ(state.phase, GamePhase::VictoryPause) << "F+" << frame;
        EXPECT_TRUE(ShowedStatus());
    }
    // Nothing moved, the clock ran.
    EXPECT_EQ(Player()->GetX(), x);
    EXPECT_EQ(Player()->GetY(), y);
    EXPECT_EQ(state.timeCount, time - 60);

    Frame(); // F+61: the phase changes, the still scene shows once more
    EXPECT_EQ(state.phase, GamePhase::Ending);
    EXPECT_FALSE(ShowedImage(3));
    EXPECT_TRUE(ShowedStatus());
    EXPECT_NE(std::find(recorder.stops.begin(), recorder.stops.end(), scene->TrackHandle(0)),
              recorder.stops.end());
    EXPECT_NE(std::find(recorder.stops.begin(), recorder.stops.end(), scene->TrackHandle(1)),
              recorder.stops.end());
    // Comparing the whole list also proves that no other track started in this frame.
    EXPECT_EQ(recorder.starts,
              (std::vector<std::pair<SoundHandle, int>>{{scene->TrackHandle(3), kPlayOnce}}));

    // F+62 on: the ending, which ignores Z and X for its first 60 frames.
    for (int frame = 62; frame < 122; ++frame) {
        Frame({Button::Jump, Button::Shoot});
        ASSERT_EQ(state.phase, GamePhase::Ending) << "F+" << frame;
        EXPECT_TRUE(ShowedImage(3));
        EXPECT_FALSE(ShowedStatus());
    }
    // Frames 62 to 121 were the 60 deaf ones, so F+122 is the first that answers a key.
    Frame({Button::Jump});
    EXPECT_EQ(state.phase, GamePhase::Title);
    EXPECT_NE(std::find(recorder.stops.begin(), recorder.stops.end(), scene->TrackHandle(3)),
              recorder.stops.end());
}

TEST_F(SceneFlow, DeadEffectWinsOverDeadBossInEitherOrder) {
    for (const bool effectFirst : {true, false}) {
        SCOPED_TRACE(effectFirst ? "effect before the boss" : "boss before the effect");
        StartPlay();
        CEnemy* boss = ShowBoss();
        ASSERT_NE(boss, nullptr);
        auto made = std::make_unique<CEffect>(state, 100, 100);
        // The raw pointer is taken before the object is moved into the list. It and the boss
        // pointer are valid only until Frame sweeps both, so neither may be used after that call.
        CEffect* effect = made.get();
        // The insert below bypasses state.Add, so the effect is tied to its state by hand.
        made->state = &state;
        if (effectFirst) {
            // The boss is the last object on its map, so inserting before the last element puts
            // the effect just ahead of it.
            state.objects.insert(std::prev(state.objects.end()), std::move(made));
        } else {
            state.Add(std::move(made));
        }
        boss->Kill();
        effect->Kill();
        Frame();
        EXPECT_EQ(state.phase, GamePhase::Title);
        EXPECT_EQ(state.phaseFrames, 1);
        // The new game is already built, and the timer step ran on it.
        EXPECT_EQ(state.mapNumber, 0);
        EXPECT_EQ(state.timeCount, 14449);
        EXPECT_TRUE(All(ObjectKind::Effect).empty());
        EXPECT_EQ(All(ObjectKind::Enemy).size(), 2u);
    }
}

TEST_F(SceneFlow, DeadObjectIsDrawnInItsLastFrameThenSwept) {
    StartPlay();
    CEnemy* enemy = AddEnemy(300, 300, "dummy");
    // Copied now, because the sweep in Frame destroys the enemy and its pointer can't be followed
    // afterwards.
    const ImageHandle image = enemy->sprite->handles[0];
    enemy->Kill();
    Frame();
    bool drawn = false;
    for (const SDrawCall& call : recorder.Of(SDrawCall::Rotated)) {
        drawn = drawn || call.image == image;
    }
    EXPECT_TRUE(drawn);
    for (const std::unique_ptr<CGMainObject>& object : state.objects) {
        EXPECT_TRUE(object->IsAlive());
    }
    EXPECT_EQ(All(ObjectKind::Enemy).size(), 2u); // map 0's two, not the dead one
}

TEST_F(SceneFlow, TimeOutKillsOnceAndTheEffectEndsTheGame) {
    StartPlay();
    Player()->SetPos(200, 300);
    state.timeCount = 0;
    Frame();
    std::vector<CGMainObject*> effects = All(ObjectKind::Effect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->GetY(), 300.0f);
    // One hit of 100 on 20 hit points leaves -80; a second time-out would take it lower.
    EXPECT_EQ(Player()->GetHp(), 20 - 100);
    EXPECT_EQ(state.timeCount, -1);
    int frames = 1;
    // The limit of 300 keeps a tune that never ends from hanging the test.
    while (state.phase == GamePhase::Play && frames < 300) {
        Frame();
        ++frames;
        if (state.phase == GamePhase::Play) {
            // The clock rests at -1 rather than 0, so the time-out is not met again and no second
            // effect appears.
            ASSERT_EQ(state.timeCount, -1);
            ASSERT_EQ(All(ObjectKind::Effect).size(), 1u);
        }
    }
    // The game-over tune of the fixture lasts one second: the effect ends with it.
    EXPECT_EQ(state.phase, GamePhase::Title);
    // One second is 60 frames; the two more leave room for the frames at either end.
    EXPECT_LE(frames, 62);
    EXPECT_EQ(Player()->GetHp(), 20);
}

TEST_F(SceneFlow, TimeOutDuringTheVictoryPauseDoesNotStopTheEnding) {
    StartPlay();
    CEnemy* boss = ShowBoss();
    ASSERT_NE(boss, nullptr);
    boss->Kill();
    // Frame F brings the clock from 1 to 0, and the time-out follows in the next frame, inside the
    // pause.
    state.timeCount = 1;
    Frame(); // F: swept; the clock reaches 0
    ASSERT_EQ(state.phase, GamePhase::VictoryPause);
    Frame(); // the time-out: an effect that never updates
    EXPECT_EQ(All(ObjectKind::Effect).size(), 1u);
    // With F+1 already played, 60 more reach F+61, the frame in which the pause gives way to the
    // ending.
    Frames(60);
    EXPECT_EQ(state.phase, GamePhase::Ending);
}

} // namespace
