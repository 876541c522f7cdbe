// The player: walking, jumping, landing, shooting, hits, death and the view's scroll.
#include "CastSupport.h"

#include <limits>

#include "objects/Effect.h"
#include "objects/Item.h"
#include "stage/Block.h"

namespace {
constexpr Button kLeft = Button::Left;
constexpr Button kRight = Button::Right;
constexpr Button kJump = Button::Jump;
constexpr Button kShoot = Button::Shoot;
constexpr float kFloorTop = 300.0f;
} // namespace

TEST_F(CastTest, PlayerWalksWithTheArrowsAndBothHeldWalksLeft) {
    AddBlock(0.0f, kFloorTop, 2000.0f, 32.0f);
    struct Case {
        bool left;
        bool right;
        float vx;
        std::int32_t direction;
    };
    const Case cases[] = {{false, false, 0.0f, 1},
                          {false, true, 3.0f, 1},
                          {true, false, -3.0f, 0},
                          {true, true, -3.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << " right " << c.right);
        player->Init();
        SettlePlayer(500.0f);
        SetKey(kLeft, c.left ? 2 : 0);
        SetKey(kRight, c.right ? 2 : 0);
        const float x0 = player->x;
        player->Update();
        EXPECT_EQ(player->vx, c.vx);
        EXPECT_EQ(player->direction, c.direction);
        EXPECT_EQ(player->x, x0 + c.vx);
        EXPECT_FALSE(player->inAir);
    }
}

TEST_F(CastTest, PlayerLandsAndRestsUpToThreeTenthsAboveTheBlock) {
    AddBlock(0.0f, kFloorTop, 2000.0f, 32.0f);
    player->SetPos(500.0f, 100.0f);
    float lastVy = 0.0f;
    int frames = 0;
    while (frames < 200) {
        player->Update();
        ++frames;
        if (player->vy == 0.0f) {
            break;
        }
        EXPECT_GT(player->vy, lastVy) << "the fall speeds up by gravity every frame";
        lastVy = player->vy;
    }
    ASSERT_LT(frames, 200);
    EXPECT_FALSE(player->inAir) << "landing clears inAir";
    EXPECT_LT(player->y + player->height / 2.0f, kFloorTop) << "stopped short, not moved onto it";

    // It creeps down in the following frames and then stays put.
    SettlePlayer(player->x, player->y);
    const float bottom = player->y + player->height / 2.0f;
    EXPECT_LE(bottom, kFloorTop);
    EXPECT_GE(bottom, kFloorTop - 0.3f);
    EXPECT_FALSE(player->inAir);
}

TEST_F(CastTest, PlayerJumpsOncePerPressAndNotInTheAir) {
    AddBlock(0.0f, kFloorTop, 2000.0f, 32.0f);
    SettlePlayer(500.0f);
    const float y0 = player->y;
    SetKey(kJump, 1);
    player->Update();
    EXPECT_EQ(player->vy, -9.0f);
    EXPECT_EQ(player->y, y0 - 9.0f);
    EXPECT_TRUE(player->inAir);

    // Held: no second jump; the climb slows by 0.3 a frame.
    float lastVy = player->vy;
    for (std::int32_t held = 2; held < 10; ++held) {
        SetKey(kJump, held);
        player->Update();
        EXPECT_NEAR(player->vy, lastVy + 0.3f, 1e-5f);
        lastVy = player->vy;
    }
    // A fresh press in mid-air is lost.
    SetKey(kJump, 1);
    player->Update();
    EXPECT_NEAR(player->vy, lastVy + 0.3f, 1e-5f);
    EXPECT_TRUE(player->inAir);
}

TEST_F(CastTest, PlayerCanJumpInTheFirstFrameOffALedge) {
    CBlock* ledge = AddBlock(0.0f, kFloorTop, 400.0f, 32.0f);
    SettlePlayer(380.0f);
    SetKey(kRight, 2);
    const float ledgeRight = ledge->left + ledge->width;
    int frames = 0;
    // Walk until the box (as the last frame left it) no longer has an edge over the ledge.
    while (player->left <= ledgeRight && frames < 100) {
        player->Update();
        ASSERT_FALSE(player->inAir) << "held up while any edge is over the ledge";
        ++frames;
    }
    ASSERT_LT(frames, 100);
    SetKey(kJump, 1);
    player->Update();
    EXPECT_EQ(player->vy, -9.0f) << "inAir is only set at the end of the first unsupported frame";
}

TEST_F(CastTest, PlayerFallingOffALedgeCannotJumpInTheSecondFrame) {
    AddBlock(0.0f, kFloorTop, 400.0f, 32.0f);
    SettlePlayer(380.0f);
    SetKey(kRight, 2);
    while (player->left <= 400.0f) {
        player->Update();
    }
    player->Update(); // the first unsupported frame, no press
    ASSERT_TRUE(player->inAir);
    SetKey(kJump, 1);
    player->Update();
    EXPECT_GT(player->vy, 0.0f);
}

TEST_F(CastTest, PlayerJumpsIntoALowCeilingAndIsBumpedTheNextFrame) {
    AddBlock(0.0f, kFloorTop, 2000.0f, 32.0f);
    SettlePlayer(500.0f);
    const float ceilingBottom = player->top - 5.0f;
    AddBlock(400.0f, ceilingBottom - 32.0f, 200.0f, 32.0f);
    SetKey(kJump, 1);
    player->Update();
    EXPECT_LT(player->top, ceilingBottom) << "the jump's first step is not tested";
    const float yInBlock = player->y;
    SetKey(kJump, 2);
    player->Update();
    EXPECT_EQ(player->vy, 0.0f);
    EXPECT_EQ(player->y, yInBlock);
    EXPECT_TRUE(player->inAir) << "a head bump keeps the player in the air";
}

TEST_F(CastTest, PlayerShootsOneBulletPerPressFromItsFacingEdge) {
    AddBlock(0.0f, kFloorTop, 2000.0f, 32.0f);
    struct Case {
        Button key;
        float edgeOffset; // from the centre
        float vx;
    };
    const Case cases[] = {{kRight, 15.0f, 8.0f}, {kLeft, -15.0f, -8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        player->Init();
        SettlePlayer(500.0f);
        SetKey(c.key, 2);
        player->Update(); // face the way of the case
        SetKey(c.key, 0);
        SetKey(kShoot, 1);
        const float xBefore = player->x;
        const std::size_t before = All<CBullet>(ObjectKind::Bullet).size();
        player->Update();
        auto bullets = All<CBullet>(ObjectKind::Bullet);
        ASSERT_EQ(bullets.size(), before + 1);
        const CBullet* shot = bullets.back();
        EXPECT_EQ(shot->x, xBefore + c.edgeOffset);
        EXPECT_EQ(shot->vx, c.vx);
        EXPECT_EQ(shot->vy, 0.0f);
        EXPECT_EQ(shot->width, 8.0f);
        EXPECT_EQ(shot->height, 8.0f);
        EXPECT_EQ(shot->owner, 0);
        EXPECT_EQ(shot->power, 1);
        for (std::int32_t held = 2; held < 30; ++held) {
            SetKey(kShoot, held);
            player->Update();
        }
        EXPECT_EQ(All<CBullet>(ObjectKind::Bullet).size(), before + 1) << "holding X fires once";
        SetKey(kShoot, 0);
    }
}

TEST_F(CastTest, PlayerSheetCellsFollowItsState) {
    AddBlock(0.0f, kFloorTop, 2000.0f, 32.0f);
    AddBlock(1000.0f, kFloorTop - 100.0f, 32.0f, 100.0f); // a wall
    SettlePlayer(500.0f);
    player->Update();
    EXPECT_EQ(player->frame, 9) << "standing, facing right";

    // Walking: cells 1 to 8 (10 to 17 facing right), five frames each.
    player->counter = 0;
    SetKey(kRight, 2);
    std::vector<std::int32_t> cells;
    for (int i = 0; i < 40; ++i) {
        player->Update();
        cells.push_back(player->frame);
    }
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(cells[static_cast<std::size_t>(i)], 10 + i / 5) << "frame " << i;
    }

    // Walking into the wall: vx is 0 after the move, so the standing cell shows.
    SetKey(kRight, 0);
    SettlePlayer(1000.0f - 16.0f);
    SetKey(kRight, 2);
    player->Update();
    EXPECT_EQ(player->vx, 0.0f);
    EXPECT_EQ(player->frame, 9);
    SetKey(kRight, 0);

    // The shooting pose lasts 19 frames, the shot's frame included.
    SetKey(kShoot, 1);
    player->Update();
    int poseFrames = 1;
    EXPECT_EQ(player->frame, 27);
    SetKey(kShoot, 2);
    for (int i = 0; i < 30; ++i) {
        player->Update();
        if (player->frame == 27) {
            ++poseFrames;
        }
    }
    EXPECT_EQ(poseFrames, 19);
    EXPECT_EQ(player->frame, 9);

    // In the air, and in the air shooting; facing left the same cells without the 9.
    SetKey(kLeft, 2);
    SetKey(kJump, 1);
    player->Update();
    EXPECT_EQ(player->frame, 38);
    SetKey(kJump, 2);
    SetKey(kShoot, 1);
    player->Update();
    EXPECT_EQ(player->frame, 39);
}

TEST_F(CastTest, PlayerIsKnockedBackAndStunnedThenControlsReturn) {
    AddBlock(0.0f, kFloorTop, 2000.0f, 32.0f);
    struct Case {
        Button facingKey;
        float drift;
        std::int32_t hurtCell;
    };
    const Case cases[] = {{kRight, -1.0f, 49}, {kLeft, 1.0f, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.facingKey));
        player->Init();
        SettlePlayer(500.0f);
        SetKey(c.facingKey, 2);
        player->Update();
        player->Damage(1);
        EXPECT_EQ(player->hp, 19);
        EXPECT_EQ(player->vx, c.drift);
        // The held arrow is ignored for the 60 frames of the stun; the hurt cell shows while
        // the timer is still running after the frame's count-down.
        for (int i = 0; i < 60; ++i) {
            const float x0 = player->x;
            player->Update();
            EXPECT_EQ(player->x, x0 + c.drift) << "stunned frame " << i;
            if (i < 59) {
                EXPECT_EQ(player->frame, c.hurtCell) << "stunned frame " << i;
            }
        }
        EXPECT_EQ(player->stunTimer, 0);
        EXPECT_EQ(player->invincibleTimer, 30);
        const float x0 = player->x;
        player->Update();
        EXPECT_EQ(player->x, x0 - 3.0f * c.drift) << "walks again";
        SetKey(c.facingKey, 0);
    }
}

TEST_F(CastTest, TwoEnemiesTouchedInOneFrameCostOneHitPoint) {
    AddBlock(0.0f, kFloorTop, 2000.0f, 32.0f);
    SettlePlayer(500.0f);
    AddEnemy(490.0f, player->y, "nobody");
    AddEnemy(510.0f, player->y, "nobody");
    player->Update();
    EXPECT_EQ(player->hp, 19);
    EXPECT_EQ(player->stunTimer, 60);
    EXPECT_EQ(player->invincibleTimer, 90);
}

TEST_F(CastTest, PlayerAfterSetPosTestsItsOldBoxForOneFrame) {
    AddBlock(0.0f, kFloorTop, 2000.0f, 32.0f);
    SettlePlayer(500.0f);
    AddEnemy(1500.0f, player->y, "nobody");
    player->SetPos(1500.0f, player->y);
    player->Update();
    EXPECT_EQ(player->hp, 20) << "contacts use the box of the last frame";
    player->Update();
    EXPECT_EQ(player->hp, 19);
}

TEST_F(CastTest, PlayerBlinksWhileInvincible) {
    CSprite sheet("none", 54, 9, 6, 48, 48, "none");
    player->sprite = &sheet;
    AddBlock(0.0f, kFloorTop, 2000.0f, 32.0f);
    SettlePlayer(500.0f);
    player->Damage(1);
    std::vector<bool> drawn;
    for (int frame = 0; frame <= 91; ++frame) {
        ClearRecords();
        Show(*player);
        drawn.push_back(!recorder.draws.empty());
        player->Update();
    }
    player->sprite = nullptr;
    ASSERT_TRUE(drawn[0]) << "drawn in the frame of the hit (timer 90)";
    int hidden = 0;
    for (std::size_t i = 1; i <= 90; ++i) {
        const std::int32_t timer = 90 - static_cast<std::int32_t>(i);
        EXPECT_EQ(drawn[i], timer % 2 == 0) << "timer " << timer;
        hidden += drawn[i] ? 0 : 1;
    }
    EXPECT_EQ(hidden, 45);
    EXPECT_TRUE(drawn[91]);
}

TEST_F(CastTest, DeadPlayerIsFrozenAndTheTimeOutLeavesItOpenToOneMoreHit) {
    AddBlock(0.0f, kFloorTop, 2000.0f, 32.0f);
    SettlePlayer(500.0f);
    player->hp = 1;
    player->Damage(1);
    ASSERT_EQ(player->hp, 0);
    ASSERT_EQ(All<CEffect>(ObjectKind::Effect).size(), 1u);

    const CPlayer before = *player;
    state.scrollX = 12345;
    SetKey(kRight, 2);
    for (int i = 0; i < 5; ++i) {
        player->Update();
    }
    EXPECT_EQ(player->x, before.x);
    EXPECT_EQ(player->y, before.y);
    EXPECT_EQ(player->vx, before.vx);
    EXPECT_EQ(player->vy, before.vy);
    EXPECT_EQ(player->counter, before.counter);
    EXPECT_EQ(player->stunTimer, before.stunTimer);
    EXPECT_EQ(player->invincibleTimer, before.invincibleTimer);
    EXPECT_EQ(state.scrollX, 12345) << "a dead player does not scroll";

    // An enemy shot finds the killing hit's timers still running.
    AddBullet(player->x + 20.0f, player->y, -10.0f, 1);
    UpdateAll();
    EXPECT_EQ(player->hp, 0);
    EXPECT_EQ(All<CEffect>(ObjectKind::Effect).size(), 1u);

    // The time-out takes 100 without the damage rules, so one more hit still counts.
    player->Init();
    player->SubHp(100);
    player->Damage(1);
    EXPECT_EQ(player->hp, -81);
    EXPECT_EQ(All<CEffect>(ObjectKind::Effect).size(), 2u);
}

TEST_F(CastTest, PlayerScrollsTheViewWithinTheMap) {
    struct Case {
        std::int32_t stageWidth;
        float x;
        std::int32_t scroll;
    };
    const Case cases[] = {
        {2000, 100.0f, 0},     // near the left end
        {2000, 1000.7f, 680},  // x - 320 truncated
        {2000, 1900.0f, 1360}, // held at width - 640
        {400, 100.0f, -240},   // narrower than the screen: negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        state.stageWidth = c.stageWidth;
        player->Init();
        player->SetPos(c.x, 100.0f);
        player->Update();
        EXPECT_EQ(state.scrollX, c.scroll);
    }
}

// Widths and positions the map reader no longer lets through still give a scroll without any
// sum overflowing: the view is held at the ends of int's range.
TEST_F(CastTest, PlayerScrollStaysDefinedBeyondTheMapLimits) {
    struct Case {
        std::int32_t stageWidth;
        float x;
        std::int32_t scroll;
    };
    const Case cases[] = {
        // A map -2^31 px wide (width -67108864 tiles, wrapped): width - 640 is below int's range.
        {std::numeric_limits<std::int32_t>::min(), 100.0f,
         std::numeric_limits<std::int32_t>::min()},
        // An arrival near +2^31 px: scroll + 640 is above int's range.
        {2000, 2147483520.0f, 1360},
        // An arrival at -67108864 tiles: x - 320 is below int's range as a float.
        {2000, -2147483648.0f, 0},
        {2000, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        state.stageWidth = c.stageWidth;
        player->Init();
        player->SetPos(c.x, 100.0f);
        player->Update();
        EXPECT_EQ(state.scrollX, c.scroll);
    }
}
