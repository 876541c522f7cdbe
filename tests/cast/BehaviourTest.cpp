// The nineteen named behaviours, driven through an enemy's Update at chosen frame counters on a
// map without blocks: speeds, jumps and shots.
#include "CastSupport.h"

#include <cmath>

#include "enemies/Behaviours.h"
#include "stage/Block.h"

namespace {

// Every row loads this into vx before Update, so a row that expects it back proves the behaviour
// left the speed alone. The map has no blocks here, so nothing else stops the enemy and zeroes vx.
constexpr float kUnset = 1234.0f; // a vx no behaviour writes
// Zero also works as a plain term in the expected vy: a row without a jump adds 0 to gravity and
// ends at 0.3.
constexpr float kNoJump = 0.0f;

// The fields after fires are read only when it is true, which is why kNone can leave them zero.
struct SExpectedShot {
    bool fires;
    // A shot aimed left leaves from 184 and one aimed right from 216, but "teki4-j" and
    // "teki4-jleft" fire from the centre, 200.
    float x; // the enemy stands at 200 with a 32-pixel box: edges at 184 and 216
    float vx;
    float size;
    std::int32_t power;
    // The rows expect 1 here for each shot except those of "teki7-j", which expect 5.
    std::int32_t owner;
};
constexpr SExpectedShot kNone = {false, 0, 0, 0, 0, 0};

// One row is a single Update of a fresh enemy. Rows often sit on both sides of a switch to pin its
// exact frame: "teki1" walks at -1 for counter 89 and at 1 for counter 90.
struct SBehaviourCase {
    const char* name;
    // The value the behaviour sees. Update raises it by one afterwards, so a row for 90 ends with
    // the counter at 91.
    std::int32_t counter;
    // Some behaviours aim by this and not by the speed they set: "teki2" at 80 gets vx 0.5, yet
    // with direction 0 it fires left. Others ignore it: "teki2-shot" is given 1 and still fires
    // left.
    std::int32_t directionBefore; // as the last frame left it
    float vx;                     // kUnset: not written
    float jump;                   // vy set by the behaviour, kNoJump when none
    SExpectedShot shot;
};

// clang-format off
const SBehaviourCase kCases[] = {
    {"test", 0, 0, -1.0f, kNoJump, kNone},
    {"teki1", 89, 0, -1.0f, kNoJump, kNone},
    {"teki1", 90, 0, 1.0f, kNoJump, kNone},
    {"teki1", 180, 0, -1.0f, kNoJump, kNone},
    {"teki1-2", 80, 0, 3.0f, kNoJump, kNone},
    {"teki1-2", 81, 0, -3.0f, kNoJump, kNone},
    {"teki2", 150, 0, 0.5f, kNoJump, kNone},
    {"teki2", 151, 0, -0.5f, kNoJump, kNone},
    {"teki2", 80, 0, 0.5f, kNoJump, {true, 184.0f, -5.0f, 8.0f, 1, 1}},
    {"teki2", 230, 1, -0.5f, kNoJump, {true, 216.0f, 5.0f, 8.0f, 1, 1}},
    {"teki2-2", 0, 0, -3.0f, kNoJump, {true, 184.0f, -4.0f, 8.0f, 3, 1}},
    {"teki2-2", 200, 0, -3.0f, kNoJump, kNone},
    {"teki2-2", 201, 0, 3.0f, kNoJump, kNone},
    {"teki2-shot", 90, 1, kUnset, kNoJump, {true, 184.0f, -4.0f, 8.0f, 3, 1}},
    {"teki2-shot", 91, 0, kUnset, kNoJump, kNone},
    {"teki2-shotright", 90, 0, kUnset, kNoJump, {true, 216.0f, 4.0f, 8.0f, 3, 1}},
    {"teki3", 0, 0, 3.0f, -5.0f, kNone},
    {"teki3", 139, 0, 3.0f, kNoJump, kNone},
    {"teki3", 140, 0, 0.0f, kNoJump, kNone},
    {"teki3", 160, 0, 0.0f, kNoJump, kNone},
    {"teki3", 161, 0, -3.0f, kNoJump, kNone},
    {"teki3-j", 20, 0, kUnset, -9.0f, kNone},
    {"teki3-j", 387, 0, kUnset, -9.0f, kNone},
    {"teki3-j", 77, 0, kUnset, -5.0f, kNone},
    {"teki3-j", 78, 0, kUnset, kNoJump, kNone},
    {"teki4", 150, 0, -5.0f, kNoJump, kNone},
    {"teki4", 151, 0, 5.0f, kNoJump, kNone},
    {"teki4-j", 5, 0, kUnset, -4.0f, kNone},
    {"teki4-j", 44, 0, kUnset, -4.0f, kNone},
    {"teki4-j", 40, 0, kUnset, kNoJump, {true, 200.0f, 4.0f, 8.0f, 3, 1}},
    {"teki4-j", 400, 0, kUnset, kNoJump, {true, 200.0f, 4.0f, 8.0f, 3, 1}}, // two triggers, one shot
    {"teki4-j", 870, 0, kUnset, kNoJump, {true, 200.0f, 4.0f, 8.0f, 3, 1}},
    {"teki4-jleft", 0, 0, kUnset, -4.0f, kNone},
    {"teki4-jleft", 39, 0, kUnset, -4.0f, kNone},
    {"teki4-jleft", 32, 1, kUnset, kNoJump, {true, 200.0f, -4.0f, 8.0f, 3, 1}},
    {"teki4-jleft", 390, 1, kUnset, -4.0f, {true, 200.0f, -4.0f, 8.0f, 3, 1}},
    {"teki4-jleft", 840, 1, kUnset, -4.0f, {true, 200.0f, -4.0f, 8.0f, 3, 1}},
    {"teki5", 100, 0, 5.0f, kNoJump, kNone},
    {"teki5", 101, 0, -1.0f, kNoJump, kNone},
    {"teki5-left", 100, 0, -5.0f, kNoJump, kNone},
    {"teki5-left", 101, 0, 1.0f, kNoJump, kNone},
    {"teki6", 100, 0, 3.0f, kNoJump, kNone},
    {"teki6", 101, 0, -3.0f, kNoJump, kNone},
    {"teki6", 300, 0, -3.0f, kNoJump, kNone},
    {"teki6", 301, 0, 1.0f, kNoJump, kNone},
    {"teki7", 0, 0, 3.0f, -9.0f, kNone},
    {"teki7", 200, 0, 3.0f, -9.0f, kNone},
    {"teki7", 201, 0, 1.0f, kNoJump, kNone},
    {"teki7", 301, 0, -2.0f, kNoJump, kNone},
    {"teki7", 150, 0, 3.0f, kNoJump, {true, 184.0f, -10.0f, 8.0f, 3, 1}},
    {"teki7-j", 75, 0, kUnset, -7.7f, kNone},
    {"teki7-j", 789, 0, kUnset, -7.7f, kNone},
    {"teki7-j", 200, 0, kUnset, -6.0f, kNone},
    {"teki7-j", 90, 0, kUnset, kNoJump, {true, 184.0f, -10.0f, 8.0f, 3, 5}},
    {"teki7-j", 590, 0, kUnset, kNoJump, {true, 184.0f, -10.0f, 8.0f, 3, 5}},
    {"teki8", 30, 0, 3.0f, kNoJump, {true, 184.0f, -4.0f, 8.0f, 3, 1}},
    {"teki8", 150, 0, 3.0f, kNoJump, kNone},
    {"teki8", 151, 0, -3.0f, kNoJump, kNone},
    {"boss", 73, 0, 0.5f, -8.0f, kNone},
    {"boss", 92, 0, 0.5f, kNoJump, {true, 184.0f, -4.0f, 30.0f, 5, 1}},
    {"boss", 43, 1, 0.5f, kNoJump, {true, 216.0f, 4.0f, 30.0f, 5, 1}},
    {"boss", 357, 0, 0.5f, kNoJump, {true, 184.0f, -4.0f, 30.0f, 5, 1}},
    {"boss", 604, 0, 0.5f, kNoJump, {true, 184.0f, -4.0f, 30.0f, 5, 1}},
    {"boss", 1799, 0, 0.5f, kNoJump, kNone},
    {"boss", 1800, 0, -2.0f, kNoJump, kNone},
    {"boss", 2199, 0, -2.0f, kNoJump, {true, 184.0f, -4.0f, 30.0f, 5, 1}},
    {"boss", 2200, 0, 0.5f, kNoJump, kNone},
    {"boss", 3999, 0, 0.5f, kNoJump, kNone},
    {"boss", 4000, 0, -2.0f, kNoJump, kNone},
    {"boss", 4399, 0, -2.0f, kNoJump, kNone},
    {"boss", 4400, 0, 0.5f, kNoJump, kNone},
    {"boss", 5199, 0, 0.5f, kNoJump, kNone},
    {"boss", 5200, 0, kUnset, kNoJump, kNone},
    {"boss", 9000, 0, kUnset, kNoJump, kNone},
    {"Teki1", 0, 0, kUnset, kNoJump, kNone}, // names compare whole and case-sensitive
    {"teki1 ", 0, 0, kUnset, kNoJump, kNone},
    {"teki", 0, 0, kUnset, kNoJump, kNone},
};
// clang-format on

} // namespace

// All rows share one world, and enemies and bullets of earlier rows are left in it. Only the row's
// own enemy is updated, so whatever changes in a row comes from that enemy.
TEST_F(CastTest, BehavioursSetSpeedJumpAndShotsFromTheirCounter) {
    for (const SBehaviourCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.name << "\" at " << c.counter);
        CEnemy* enemy = AddEnemy(200.0f, 300.0f, c.name);
        enemy->counter = c.counter;
        enemy->direction = c.directionBefore;
        enemy->vx = kUnset;
        // Bullets of earlier rows are still counted, so the check has to be on the difference.
        const std::size_t bulletsBefore = All<CBullet>(ObjectKind::Bullet).size();
        enemy->Update();

        EXPECT_EQ(enemy->vx, c.vx);
        // Gravity (0.3) follows the behaviour's jump; "teki5" cancels it.
        const bool flies = std::string(c.name).rfind("teki5", 0) == 0;
        // "teki3" at 0 jumps with -5, so its vy ends at -4.7. A name that matches no behaviour
        // still falls, with vy 0.3.
        const float expectedVy = flies ? 0.0f : c.jump + 0.3f;
        EXPECT_NEAR(enemy->vy, expectedVy, 1e-6f);

        auto bullets = All<CBullet>(ObjectKind::Bullet);
        // This must stop the test on a mismatch, since back() below needs a bullet to exist and
        // takes the last one for the new shot. It also catches a second shot where two triggers
        // meet, as for "teki4-j" at 400.
        ASSERT_EQ(bullets.size(), bulletsBefore + (c.shot.fires ? 1 : 0));
        if (c.shot.fires) {
            const CBullet* shot = bullets.back();
            EXPECT_EQ(shot->x, c.shot.x);
            EXPECT_EQ(shot->y, 300.0f);
            EXPECT_EQ(shot->vx, c.shot.vx);
            EXPECT_EQ(shot->vy, 0.0f);
            EXPECT_EQ(shot->width, c.shot.size);
            EXPECT_EQ(shot->height, c.shot.size);
            EXPECT_EQ(shot->power, c.shot.power);
            EXPECT_EQ(shot->owner, c.shot.owner);
        }
        // The counter moves on for unknown names too, and for the boss past its last phase: 9000
        // becomes 9001.
        EXPECT_EQ(enemy->counter, c.counter + 1);
    }
}

TEST_F(CastTest, BehaviourLookupIsByWholeName) {
    EXPECT_NE(FindBehaviour("teki2-shot"), nullptr);
    // One name is the start of the other, so a lookup that compared only a prefix could mix the
    // two turrets up.
    EXPECT_NE(FindBehaviour("teki2-shot"), FindBehaviour("teki2-shotright"));
    EXPECT_EQ(FindBehaviour("boss")->name, std::string("boss"));
    EXPECT_EQ(FindBehaviour("BOSS"), nullptr);
    EXPECT_EQ(FindBehaviour(""), nullptr);
    int found = 0;
    for (int i = 0; i < kBehaviourCount; ++i) {
        // Comparing addresses also catches a duplicate name: both entries would be looked up to
        // the same one, and the count would come out short.
        found += FindBehaviour(BehaviourTable()[i].name) == &BehaviourTable()[i] ? 1 : 0;
    }
    // The number is written out so that adding or removing a behaviour fails here until the test
    // is brought up to date.
    EXPECT_EQ(found, 19);
}

TEST_F(CastTest, FrameCycleShowsEachCellFifteenFramesAndTurretsKeepFrameZero) {
    CEnemy* walker = AddEnemy(200.0f, 300.0f, "teki1");
    CEnemy* turret = AddEnemy(400.0f, 300.0f, "teki2-shot");
    CEnemy* boss = AddEnemy(600.0f, 300.0f, "boss");
    // Two full cycles of four cells: c = 14 still shows cell 0, 15 shows cell 1, 59 shows cell 3
    // and 60 starts again at 0.
    for (std::int32_t c = 0; c < 120; ++c) {
        walker->Update();
        turret->Update();
        boss->Update();
        EXPECT_EQ(walker->frame, (c % 60) / 15) << c;
        EXPECT_EQ(turret->frame, 0);
        EXPECT_EQ(boss->frame, 0);
    }
}

TEST_F(CastTest, TurretsAndJumpersStayPutFaceLeftAndFireTheirWay) {
    // A floor for the jumpers to land on, as gravity pulls on them through all 1000 frames.
    AddBlock(0.0f, 400.0f, 2000.0f, 32.0f);
    struct Case {
        const char* name;
        int shotDirection; // -1 left, +1 right, 0 no shots
    };
    const Case cases[] = {{"teki2-shot", -1}, {"teki2-shotright", 1}, {"teki3-j", 0},
                          {"teki4-j", 1},     {"teki4-jleft", -1},    {"teki7-j", -1}};
    // Enemies of earlier cases stay in the world but are no longer updated, so bullets from index
    // bulletsBefore on belong to the current case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t bulletsBefore = All<CBullet>(ObjectKind::Bullet).size();
        CEnemy* enemy = AddEnemy(300.0f, 300.0f, c.name);
        // Long enough to pass late triggers such as the "teki4-j" shot at 870.
        for (int i = 0; i < 1000; ++i) {
            enemy->Update();
            ASSERT_EQ(enemy->x, 300.0f);
            ASSERT_EQ(enemy->direction, 0) << "the common frame faces vx = 0 left";
        }
        auto bullets = All<CBullet>(ObjectKind::Bullet);
        // For "teki3-j" this demands that no bullet was added, and the loop below then has nothing
        // to check.
        ASSERT_EQ(bullets.size() > bulletsBefore, c.shotDirection != 0);
        for (std::size_t i = bulletsBefore; i < bullets.size(); ++i) {
            EXPECT_EQ(bullets[i]->vx > 0.0f ? 1 : -1, c.shotDirection);
        }
    }
}

TEST_F(CastTest, FlyersKeepTheirHeightWithOrWithoutABlockBelow) {
    AddBlock(0.0f, 400.0f, 4000.0f, 32.0f);
    CEnemy* overBlock = AddEnemy(1000.0f, 300.0f, "teki5");
    CEnemy* overNothing = AddEnemy(1000.0f, 100.0f, "teki5-left");
    overNothing->y = 600.0f; // below the block, nothing under it
    for (int i = 0; i < 3000; ++i) {
        overBlock->Update();
        overNothing->Update();
    }
    // The tolerance leaves room for rounding over 3000 frames, but not for a fall: even one frame
    // of uncancelled gravity is 0.3.
    EXPECT_NEAR(overBlock->y, 300.0f, 1e-2f);
    EXPECT_NEAR(overNothing->y, 600.0f, 1e-2f);
    // Shows that the flyer was really moving, so its steady height is not that of an enemy
    // standing still.
    EXPECT_NE(overBlock->x, 1000.0f);
}

TEST_F(CastTest, BossFromFrame5200KeepsItsLastSpeedUntilABlockStopsIt) {
    AddBlock(0.0f, 400.0f, 2000.0f, 32.0f);
    CEnemy* boss = AddEnemy(500.0f, 300.0f, "boss");
    // The last counter at which the boss still writes its speed. The next Update sees 5200, and
    // from there 0.5 is only carried over.
    boss->counter = 5199;
    boss->Update();
    ASSERT_EQ(boss->vx, 0.5f);
    for (int i = 0; i < 100; ++i) {
        boss->Update();
        ASSERT_EQ(boss->vx, 0.5f);
        ASSERT_EQ(boss->direction, 1) << "drifting right, so facing right";
    }
    // A wall ahead sets vx to 0, and nothing sets it again.
    AddBlock(boss->x + 16.0f + 0.2f, 0.0f, 32.0f, 480.0f);
    // The wall begins 0.2 beyond the boss's right edge, half of its 32-pixel box, so a step of 0.5
    // would run 0.3 into it. It spans 480 pixels from the top, down past the floor's upper edge,
    // so the boss cannot miss it.
    boss->Update();
    EXPECT_EQ(boss->vx, 0.0f);
    const float stoppedX = boss->x;
    for (int i = 0; i < 200; ++i) {
        boss->Update();
    }
    EXPECT_EQ(boss->vx, 0.0f);
    EXPECT_EQ(boss->x, stoppedX);
    // With vx at 0 the boss faces left again, although the wall that stopped it is on its right.
    EXPECT_EQ(boss->direction, 0);
}
