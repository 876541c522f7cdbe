// Items picked up by the player, and the death effect's cells, tune and life.
#include "CastSupport.h"

#include "objects/Effect.h"
#include "objects/Item.h"

TEST_F(CastTest, ItemBoxReachesDownRightFromItsPosition) {
    struct Case {
        float playerLeft;
        float playerTop;
        bool collected;
    };
    // The item at (100, 200), 32 x 32, covers 100..132 across and 200..232 down.
    const Case cases[] = {
        {70.0f, 176.0f, false},  // overlaps only the square centred on (100, 200)
        {120.0f, 220.0f, true},  // overlaps only the box down-right of the position
        {132.0f, 200.0f, false}, // touches the box's right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerLeft);
        auto* item = Add(std::make_unique<CItem>(state, 100.0f, 200.0f, 32.0f, 32.0f, 0));
        player->hp = 10;
        player->left = c.playerLeft;
        player->top = c.playerTop;
        player->CheckContacts();
        EXPECT_EQ(!item->IsAlive(), c.collected);
        EXPECT_EQ(player->hp, c.collected ? 15 : 10);
        Remove(item); // a dead item still counts in the contact pass
    }
}

TEST_F(CastTest, ItemsGiveHealthUpToTwentyOrPlayTime) {
    struct Case {
        std::int32_t type;
        std::int32_t hp;
        std::int32_t time;
        std::int32_t hpAfter;
        std::int32_t timeAfter;
    };
    const Case cases[] = {
        {0, 18, 500, 20, 500},                      // capped at 20
        {0, 20, 500, 20, 500},                      // nothing to gain, still used up
        {1, 20, -1, 20, 2399},                      // time added even after the time-out
        {1, 7, 100, 7, 2500},  {2, 7, 100, 7, 100}, // no such pick-up: used up, gives nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " hp " << c.hp);
        auto* item =
            Add(std::make_unique<CItem>(state, player->left, player->top, 32.0f, 32.0f, c.type));
        player->hp = c.hp;
        state.timeCount = c.time;
        player->CheckContacts();
        EXPECT_FALSE(item->IsAlive());
        EXPECT_EQ(player->hp, c.hpAfter);
        EXPECT_EQ(state.timeCount, c.timeAfter);
        Remove(item);
    }
}

TEST_F(CastTest, ItemStaysWhereItWasDroppedAndShowsItsTypesImage) {
    CSprite health("none", 1, 1, 1, 32, 32, "none");
    CSprite time("none", 1, 1, 1, 32, 32, "none");
    art.items = {&health, &time};
    auto* item = Add(std::make_unique<CItem>(state, 300.0f, 50.0f, 32.0f, 32.0f, 1));
    EXPECT_EQ(item->sprite, &time);
    for (int i = 0; i < 30; ++i) {
        item->Update();
    }
    EXPECT_EQ(item->x, 300.0f);
    EXPECT_EQ(item->y, 50.0f);
    EXPECT_TRUE(item->IsAlive());
    art.items.clear();
}

TEST_F(CastTest, EffectCyclesItsCellsAndEndsInItsUpdate182WithoutATune) {
    // Slot 4 holds no loaded sound here, which reads as playing.
    auto* effect = Add(std::make_unique<CEffect>(state, 200.0f, 150.0f));
    const std::int32_t cycle[] = {0, 1, 2, 1};
    for (int update = 1; update <= 181; ++update) {
        effect->Update();
        ASSERT_TRUE(effect->IsAlive()) << "update " << update;
        EXPECT_EQ(effect->frame, cycle[((update - 1) / 4) % 4]) << "update " << update;
    }
    effect->Update();
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(CastTest, EffectIsDrawnInItsFirst79Frames) {
    CSprite sheet("none", 3, 3, 1, 64, 64, "none");
    art.effect = &sheet;
    state.scrollX = 100;
    auto* effect = Add(std::make_unique<CEffect>(state, 200.0f, 150.0f));
    int drawnFrames = 0;
    for (int i = 0; i < 120; ++i) {
        effect->Update();
        ClearRecords();
        Show(*effect);
        if (!recorder.draws.empty()) {
            ++drawnFrames;
            EXPECT_EQ(recorder.draws[0].x, 100);
            EXPECT_EQ(recorder.draws[0].y, 150);
        }
    }
    EXPECT_EQ(drawnFrames, 79);
    art.effect = nullptr;
}

TEST_F(CastTest, EffectSwapsStageMusicForTheTuneAndEndsWithIt) {
    // data/tune-30f.ogg lasts exactly 30 frames on the game's frame clock.
    const SoundHandle sound = LoadSoundFile("data/tune-30f.ogg");
    ASSERT_GT(sound.Value(), 0) << "run from tests/cast";
    for (const int track : {0, 1, 4}) {
        TrackClock& clock = state.tracks[static_cast<std::size_t>(track)];
        clock.loaded = SoundLength(sound, clock.rate, clock.samples);
        ASSERT_TRUE(clock.loaded);
    }
    state.StartTrack(0, kPlayLoop);
    state.StartTrack(1, kPlayLoop);
    ClearRecords();

    auto* effect = Add(std::make_unique<CEffect>(state, 200.0f, 150.0f));
    EXPECT_EQ(Stops(), std::vector<int>{0}) << "the stage music stops";
    ASSERT_EQ(Starts().size(), 1u);
    EXPECT_EQ(Starts()[0], std::make_pair(4, kPlayOnce));
    EXPECT_EQ(state.TrackPlaying(0), 0);
    EXPECT_EQ(state.TrackPlaying(1), 1) << "the hurry-up music plays on";

    int updates = 0;
    while (effect->IsAlive() && updates < 200) {
        effect->Update();
        ++updates;
        ++state.clock;
    }
    EXPECT_EQ(updates, 31) << "alive while the tune plays in its first 30 updates";
    StopSound(sound);
}
