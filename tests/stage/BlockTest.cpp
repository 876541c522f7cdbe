#include <limits>
#include <set>
#include <utility>

#include "StageSupport.h"
#include "objects/DrawList.h"
#include "objects/GameState.h"
#include "objects/Sprite.h"
#include "stage/Block.h"

namespace {

class BlockDraw : public ScratchPlatformTest {
  protected:
    void SetUp() override {
        ScratchPlatformTest::SetUp();
        CopyDataFile(VELK_STAGE_FIXTURES "/block.png", "file/graph/block.png");
        sprite = new CSprite("file/graph/block.png", "none");
        art.block = sprite;
        state.art = &art;
        ASSERT_TRUE(sprite->handles[0].Valid());
        recorder.Clear();
    }
    void TearDown() override {
        delete sprite;
        ScratchPlatformTest::TearDown();
    }

    // The (x, y) of every block image drawn, in draw order.
    std::vector<std::pair<int, int>> Tiles() const {
        std::vector<std::pair<int, int>> tiles;
        for (const SDrawCall& call : recorder.Of(SDrawCall::Image)) {
            EXPECT_EQ(call.image, sprite->handles[0]);
            tiles.push_back({call.x1, call.y1});
        }
        return tiles;
    }

    // Draws `block` as shown in `state`.
    void Show(CBlock& block) {
        block.state = &state;
        DrawList picture;
        block.Draw(picture);
        ShowPicture(picture);
    }

    CSprite* sprite = nullptr;
    GameArt art;
    GameState state;
};

TEST_F(BlockDraw, WhiteRectangleUnderOneImagePerTile) {
    state.scrollX = 10;
    CBlock block(64, 384, 96, 64); // 3 tiles wide, 2 high
    Show(block);

    ASSERT_FALSE(recorder.draws.empty());
    const SDrawCall& rect = recorder.draws.front(); // drawn first, under the tiles
    EXPECT_EQ(rect.kind, SDrawCall::Rect);
    EXPECT_EQ(rect.x1, 54);
    EXPECT_EQ(rect.y1, 384);
    EXPECT_EQ(rect.x2, 150);
    EXPECT_EQ(rect.y2, 448);
    EXPECT_TRUE(rect.filled);
    EXPECT_EQ(rect.color, MakeColor(255, 255, 255));

    const std::vector<std::pair<int, int>> expected = {{54, 384}, {86, 384}, {118, 384},
                                                       {54, 416}, {86, 416}, {118, 416}};
    EXPECT_EQ(Tiles(), expected);
}

TEST_F(BlockDraw, PartTileGetsAWholeExtraCopy) {
    CBlock block(0, 0, 40, 32); // 1.25 tiles: two columns, the second past the rectangle
    Show(block);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {32, 0}};
    EXPECT_EQ(Tiles(), expected);
    CBlock empty(0, 0, 0, 0); // no tiles at all, only an empty rectangle
    recorder.Clear();
    Show(empty);
    EXPECT_TRUE(Tiles().empty());
    EXPECT_EQ(recorder.Of(SDrawCall::Rect).size(), 1u);
}

TEST_F(BlockDraw, ScreenCornersTruncateTowardZero) {
    state.scrollX = 11;
    CBlock block(10.5f, 0.7f, 32, 32); // screen left -0.5 draws at 0, not -1
    Show(block);
    const std::vector<SDrawCall> rects = recorder.Of(SDrawCall::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x1, 0);
    EXPECT_EQ(rects[0].y1, 0);
    EXPECT_EQ(rects[0].x2, 31);
    EXPECT_EQ(rects[0].y2, 32);
    const std::vector<std::pair<int, int>> expected = {{0, 0}};
    EXPECT_EQ(Tiles(), expected);
}

TEST_F(BlockDraw, FarOutsideTheViewIsStillDrawn) {
    state.scrollX = 0;
    CBlock block(5000, 0, 64, 32);
    Show(block);
    const std::vector<std::pair<int, int>> expected = {{5000, 0}, {5032, 0}};
    EXPECT_EQ(Tiles(), expected);
}

// A block at x = 67108863 tiles (2^31 - 32 px, 2^31 as a float): its corners and tiles lie beyond
// int's range and are held at its end instead of converting out of range.
TEST_F(BlockDraw, CornersBeyondIntsRangeAreHeldAtItsEnd) {
    state.scrollX = 0;
    CBlock block(67108863.0f * 32.0f, std::numeric_limits<float>::quiet_NaN(), 64, 32);
    Show(block);
    const std::vector<SDrawCall> rects = recorder.Of(SDrawCall::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x1, std::numeric_limits<int>::max());
    EXPECT_EQ(rects[0].x2, std::numeric_limits<int>::max());
    EXPECT_EQ(rects[0].y1, std::numeric_limits<int>::min()); // NaN: off the screen
    const std::vector<std::pair<int, int>> expected = {
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}};
    EXPECT_EQ(Tiles(), expected);
}

} // namespace
