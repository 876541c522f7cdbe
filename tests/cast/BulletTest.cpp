// Bullets: who they hurt, the never-stopping collision pass, the map's bounds and their image.
#include "CastSupport.h"

#include "objects/Sprite.h"

// The shot goes from x 290 at speed 8 and its box is 8 wide, so both before and after the step it
// overlaps the enemies at 300 (284..316) and 305 (289..321), but not the one at 600. Power 2 takes
// each of the two from 5 to 3 in a single Update, which shows that the pass goes on after its
// first hit even though that hit uses the shot up.
TEST_F(CastTest, PlayerShotHurtsEveryEnemyItOverlapsInOnePass) {
    table = {{"teki1", 32.0f, 32.0f, 5, nullptr}};
    CEnemy* a = AddEnemy(300.0f, 300.0f, "teki1");
    CEnemy* b = AddEnemy(305.0f, 300.0f, "teki1");
    CEnemy* far = AddEnemy(600.0f, 300.0f, "teki1");
    CBullet* shot = AddBullet(290.0f, 300.0f, 8.0f, 0, 2);
    shot->Update();
    EXPECT_FALSE(shot->IsAlive());
    EXPECT_EQ(a->hp, 3);
    EXPECT_EQ(b->hp, 3);
    EXPECT_EQ(far->hp, 5);
}

TEST_F(CastTest, BulletsHurtOnlyTheOtherSide) {
    table = {{"teki1", 32.0f, 32.0f, 5, nullptr}};
    struct Case {
        std::int32_t owner;
        bool hurtsPlayer;
        bool hurtsEnemy;
    };
    // Owner 0 hurts enemies, owner 1 hurts the player, and any other number, here 5, hurts neither
    // and flies on.
    const Case cases[] = {{0, false, true}, {1, true, false}, {5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        // Init brings hp back to 20 and clears the stun left by the previous case. The box corner
        // is set by hand because the player's own Update is not run here.
        player->Init();
        player->SetPos(500.0f, 300.0f);
        player->left = 485.0f;
        player->top = 276.0f;
        CEnemy* enemy = AddEnemy(500.0f, 300.0f, "teki1");
        CBullet* bullet = AddBullet(504.0f, 300.0f, -4.0f, c.owner);
        bullet->Update();
        EXPECT_EQ(player->hp, c.hurtsPlayer ? 19 : 20);
        EXPECT_EQ(enemy->hp, c.hurtsEnemy ? 4 : 5);
        EXPECT_EQ(bullet->IsAlive(), !c.hurtsEnemy);
        if (c.owner == 1) {
            // Still over the player: it flies on, and the hit's timers make these calls
            // count for nothing.
            bullet->Update();
            bullet->Update();
            EXPECT_TRUE(bullet->IsAlive());
            EXPECT_EQ(player->hp, 19);
        }
        enemy->Kill();
        enemy->hp = 0;
        Remove(enemy); // out of the way of the next case
    }
}

TEST_F(CastTest, BulletLeavesOnlyStrictlyPastTheMapsBounds) {
    state.stageWidth = 1000;
    struct Case {
        float x;
        float y;
        bool alive;
    };
    // Speed 0 keeps the bullet exactly on the tested point. Owner 1 matters too: such a shot is
    // not used up by a hit, so only the bounds can end it. The edges themselves, 0 and 1000 across
    // and 0 and 480 down, still count as inside.
    const Case cases[] = {
        {0.0f, 100.0f, true},     {-0.5f, 100.0f, false},  {1000.0f, 100.0f, true},
        {1000.5f, 100.0f, false}, {500.0f, 0.0f, true},    {500.0f, -0.5f, false},
        {500.0f, 480.0f, true},   {500.0f, 480.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        CBullet* bullet = AddBullet(c.x, c.y, 0.0f, 1);
        bullet->Update();
        EXPECT_EQ(bullet->IsAlive(), c.alive);
    }
}

TEST_F(CastTest, BulletKeepsFlyingAndHittingOffScreen) {
    state.stageWidth = 3000;
    state.scrollX = 0;
    table = {{"teki1", 32.0f, 32.0f, 5, nullptr}};
    CEnemy* enemy = AddEnemy(2000.0f, 300.0f, "teki1");
    CBullet* shot = AddBullet(1900.0f, 300.0f, 8.0f, 0);
    // The enemy's box starts at 1984 and the shot's front edge is 4 ahead of its centre, so at 8 a
    // step it overlaps by the 11th update (x 1988). Twenty updates leave room, and the loop ends
    // early once the hit uses up the shot.
    for (int i = 0; i < 20 && shot->IsAlive(); ++i) {
        shot->Update();
    }
    EXPECT_EQ(enemy->hp, 4);
}

TEST_F(CastTest, PlayerShotsShowAnyOfTheSixImagesEnemyShotsTheFirst) {
    std::vector<CSprite> images(6, CSprite("none", 1, 1, 1, 8, 8, "none"));
    // art.bullets holds plain pointers into this local vector, so the vector must not grow after
    // this loop, and the list is cleared at the end of the test.
    for (CSprite& image : images) {
        art.bullets.push_back(&image);
    }
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 120; ++i) {
        ClearRecords();
        CBullet* shot = AddBullet(100.0f, 100.0f, 8.0f, 0);
        ASSERT_EQ(Rolls().size(), 1u);
        ASSERT_EQ(Rolls()[0].first, 5);
        const int r = Rolls()[0].second;
        // The roll includes both ends, 0..5, and is checked before it serves as an index.
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 5);
        EXPECT_EQ(shot->sprite, &images[static_cast<std::size_t>(r)]);
        ++seen[static_cast<std::size_t>(r)];
    }
    for (int count : seen) {
        EXPECT_GT(count, 0);
    }
    ClearRecords();
    CBullet* enemyShot = AddBullet(100.0f, 100.0f, -4.0f, 1);
    EXPECT_TRUE(Rolls().empty());
    EXPECT_EQ(enemyShot->sprite, &images[0]);
    art.bullets.clear();
}

TEST_F(CastTest, BulletDrawsItsImageAndARedOutlineTruncatedTowardZero) {
    // A scroll of 110 puts the left edge at -6.5, where truncation gives -6 but rounding down
    // would give -7. The right edge, 1.5, becomes 1.
    state.scrollX = 110;
    CBullet* bullet = AddBullet(107.5f, 100.0f, 0.0f, 1);
    bullet->Update();
    ClearRecords();
    Show(*bullet);
    ASSERT_EQ(recorder.rects.size(), 1u);
    // Box 103.5..111.5 across, 96..104 down; minus the scroll: -6.5..1.5.
    EXPECT_EQ(recorder.rects[0].x1, -6);
    EXPECT_EQ(recorder.rects[0].y1, 96);
    EXPECT_EQ(recorder.rects[0].x2, 1);
    EXPECT_EQ(recorder.rects[0].y2, 104);
}
