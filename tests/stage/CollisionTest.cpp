#include <gtest/gtest.h>

#include "objects/GameObject.h"
#include "objects/GameState.h"
#include "stage/Block.h"

namespace {

CGMainObject Box(float left, float top, float width, float height) {
    CGMainObject box;
    box.left = left;
    box.top = top;
    box.width = width;
    box.height = height;
    return box;
}

TEST(HitTest, StrictOverlapInEitherOrder) {
    struct Case {
        float ax, ay, bx, by;
        bool hit;
    };
    const Case cases[] = {
        {0, 0, 32, 0, false},    // touching along an edge
        {0, 0, 31, 0, true},     // one pixel of overlap
        {0, 0, 32, 32, false},   // touching at a corner
        {0, 0, 31, 31, true},    //
        {0, 0, 0, 32, false},    // touching below
        {0, 0, 0, -31.5f, true}, //
        {0, 0, 10, 10, true},    // one inside the other's span
        {0, 0, 100, 0, false},   //
    };
    for (const Case& c : cases) {
        const CGMainObject a = Box(c.ax, c.ay, 32, 32);
        const CGMainObject b = Box(c.bx, c.by, 32, 32);
        EXPECT_EQ(a.HitTest(&b), c.hit) << "b at " << c.bx << "," << c.by;
        EXPECT_EQ(b.HitTest(&a), c.hit) << "b at " << c.bx << "," << c.by;
    }
    // A small box wholly inside a big one, and a dead object, still hit.
    CGMainObject big = Box(0, 0, 100, 100);
    CGMainObject small = Box(40, 40, 2, 2);
    small.alive = false;
    EXPECT_TRUE(big.HitTest(&small));
    EXPECT_TRUE(small.HitTest(&big));
}

// A moving object in a list of blocks, stepped the way the player and the enemies are.
class Collision : public ::testing::Test {
  protected:
    Collision() : mover(*state.Add(std::make_unique<CGMainObject>(Box(0, 0, 30, 48)))) {}
    CBlock* AddBlock(float left, float top, float width, float height) {
        return static_cast<CBlock*>(state.Add(std::make_unique<CBlock>(left, top, width, height)));
    }
    void Remove(const CGMainObject* object) {
        state.objects.remove_if(
            [object](const std::unique_ptr<CGMainObject>& o) { return o.get() == object; });
    }
    void Place(float left, float top) {
        mover.left = left;
        mover.top = top;
    }
    // Gravity in double precision, the block test, then the move; the box follows the move.
    void Step() {
        mover.vy = static_cast<float>(static_cast<double>(mover.vy) + 0.3);
        mover.CollideWithBlocks();
        mover.left += mover.vx;
        mover.top += mover.vy;
        if (mover.vy != 0.0f) {
            mover.inAir = true;
        }
    }

    GameState state;
    CGMainObject& mover;
};

TEST_F(Collision, FallingObjectRestsBetween0And03PxAboveTheBlock) {
    // From several heights: each landing stops up to one step short, and gravity then closes
    // the gap in steps until bottom + 0.3 reaches the top, where it stays.
    const CBlock* floor = AddBlock(0, 448, 640, 32);
    for (const float startTop : {0.0f, 17.3f, 123.45f, 399.0f, 399.95f}) {
        SCOPED_TRACE(startTop);
        Place(100, startTop);
        mover.vy = 0;
        mover.inAir = true;
        for (int frame = 0; frame < 400; ++frame) {
            Step();
            const float gap = floor->top - (mover.top + mover.height);
            ASSERT_GE(gap, 0.0f) << "frame " << frame;
        }
        const float gap = floor->top - (mover.top + mover.height);
        EXPECT_LE(gap, 0.3f + 1e-4f);
        EXPECT_EQ(mover.vy, 0.0f);
        // Standing still: the landing test takes the 0.3 away each frame and clears inAir.
        mover.inAir = true;
        mover.vy = static_cast<float>(0.3);
        mover.CollideWithBlocks();
        EXPECT_EQ(mover.vy, 0.0f);
        EXPECT_FALSE(mover.inAir);
    }
}

TEST_F(Collision, BottomEdgeLevelWithTheFloorIsAWallButRestingAboveIsNot) {
    AddBlock(0, 448, 640, 32);
    for (const float vx : {3.0f, -3.0f}) {
        Place(100, 400); // bottom exactly at 448
        mover.vx = vx;
        mover.vy = 0;
        mover.CollideWithBlocks();
        EXPECT_EQ(mover.vx, 0.0f) << "bottom level with the floor, vx " << vx;

        Place(100, 399.8f); // resting 0.2 px above
        mover.vx = vx;
        mover.CollideWithBlocks();
        EXPECT_EQ(mover.vx, vx) << "resting above the floor";
    }
}

TEST_F(Collision, WallsStopSidewaysOnlyWhenAnEdgeIsInTheirRows) {
    // A wall whose rows hold the mover's bottom edge, one that holds its top edge, and a thin one
    // wholly between the two edges, which does not stop it.
    struct Case {
        float wallTop, wallHeight;
        bool stops;
    };
    const Case cases[] = {{130, 100, true}, {50, 60, true}, {110, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wallTop);
        CBlock* wall = AddBlock(200, c.wallTop, 32, c.wallHeight);
        Place(168, 100); // right edge at 198, rows 100..148
        mover.vx = 3;
        mover.vy = 0;
        mover.CollideWithBlocks();
        EXPECT_EQ(mover.vx == 0.0f, c.stops);
        // The same wall on the left side (left edge at 235 - 3 = 232, the wall's right edge).
        Place(235, 100);
        mover.vx = -3;
        mover.CollideWithBlocks();
        EXPECT_EQ(mover.vx == 0.0f, c.stops);
        Remove(wall);
    }
}

TEST_F(Collision, HeadBumpStopsTheRiseButKeepsInAir) {
    AddBlock(0, 0, 640, 32);
    Place(100, 34); // top 2 px under the ceiling
    mover.vy = -9;
    mover.inAir = true;
    mover.CollideWithBlocks();
    EXPECT_EQ(mover.vy, 0.0f);
    EXPECT_TRUE(mover.inAir);
}

TEST_F(Collision, LandingClearsInAirButAFastFallPassesThrough) {
    AddBlock(0, 448, 640, 32);
    Place(100, 395); // bottom at 443
    mover.vy = 8;
    mover.inAir = true;
    mover.CollideWithBlocks();
    EXPECT_EQ(mover.vy, 0.0f);
    EXPECT_FALSE(mover.inAir);

    // No sweep: a step that carries the bottom edge past the block's whole height is not caught.
    mover.vy = 40;
    mover.inAir = true;
    mover.CollideWithBlocks();
    EXPECT_EQ(mover.vy, 40.0f);
    EXPECT_TRUE(mover.inAir);
}

TEST_F(Collision, ColumnsStrictlyInsideTheObjectDoNotCatchIt) {
    AddBlock(110, 448, 10, 32); // narrower than the mover and under its middle
    Place(100, 395);
    mover.vy = 8;
    mover.CollideWithBlocks();
    EXPECT_EQ(mover.vy, 8.0f);
}

TEST_F(Collision, NothingToHitChangesNothing) {
    // No blocks, and objects of other kinds with the same box as a block, are ignored.
    CGMainObject* enemy = new CGMainObject(Box(0, 448, 640, 32));
    enemy->kind = ObjectKind::Enemy;
    state.Add(std::unique_ptr<CGMainObject>(enemy));
    Place(100, 400);
    mover.vx = 3;
    mover.vy = 5;
    mover.inAir = true;
    mover.CollideWithBlocks();
    EXPECT_EQ(mover.vx, 3.0f);
    EXPECT_EQ(mover.vy, 5.0f);
    EXPECT_TRUE(mover.inAir);
}

TEST_F(Collision, EdgeSumsAreSinglePrecisionInTheWrittenOrder) {
    // (120.9f + 30) + 0.7f rounds to 151.59999 in float, just short of a wall at 151.6f;
    // summing 30 + 0.7f first would reach it.
    const float wallLeft = 151.6f;
    AddBlock(wallLeft, 100, 32, 100);
    Place(120.9f, 120);
    mover.vx = 0.7f;
    mover.vy = 0;
    ASSERT_LT((mover.left + mover.width) + mover.vx, wallLeft);
    ASSERT_GE(mover.left + (mover.width + mover.vx), wallLeft);
    mover.CollideWithBlocks();
    EXPECT_EQ(mover.vx, 0.7f);
}

} // namespace
