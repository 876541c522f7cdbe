#include <string>

#include "SceneSupport.h"
#include "objects/Effect.h"
#include "objects/GameState.h"
#include "objects/Item.h"
#include "platform/tools/PlatformTools.h"
#include "stage/Block.h"

namespace {

class StageBuilding : public SceneTest {
  protected:
    // Puts the player's centre at (x, y) and runs one victory-pause frame: nothing moves, but the
    // sweep and the exits run as in play.
    void ExitFrom(float x, float y) {
        SetPhase(GamePhase::VictoryPause, 0);
        Player()->SetPos(x, y);
        Frame();
    }
};

TEST_F(StageBuilding, GameStartsOnMap0WithPlayerBlocksThenEnemies) {
    const CMapData& map = scene->Maps()[0];
    std::vector<const CGMainObject*> list;
    for (const std::unique_ptr<CGMainObject>& object : state.objects) {
        list.push_back(object.get());
    }
    ASSERT_EQ(list.size(), 1 + map.blocks.size() + map.edata.size());
    EXPECT_EQ(list[0], Player());
    for (std::size_t i = 0; i < map.blocks.size(); ++i) {
        SCOPED_TRACE(i);
        const CGMainObject& block = *list[1 + i];
        EXPECT_EQ(block.GetKind(), ObjectKind::Block);
        EXPECT_EQ(block.left, map.blocks[i]->left);
        EXPECT_EQ(block.top, map.blocks[i]->top);
        EXPECT_EQ(block.width, map.blocks[i]->width);
        EXPECT_EQ(block.height, map.blocks[i]->height);
    }
    for (std::size_t i = 0; i < map.edata.size(); ++i) {
        const auto* enemy = dynamic_cast<const CEnemy*>(list[1 + map.blocks.size() + i]);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->name, map.edata[i].name);
        EXPECT_EQ(enemy->GetX(), map.edata[i].x);
        EXPECT_EQ(enemy->GetY(), map.edata[i].y - 20); // tile row 13: 416 - 20 = 396
    }
    EXPECT_EQ(Player()->GetX(), 64.0f);
    EXPECT_EQ(Player()->GetY(), 64.0f);
    EXPECT_EQ(state.mapNumber, 0);
    EXPECT_EQ(state.mapWidth, 960);
    EXPECT_EQ(state.stageWidth, 960);
    EXPECT_EQ(state.timeCount, 14450);
}

TEST_F(StageBuilding, ShowingAMapAgainBringsBackItsBlocksAndMakesFreshEnemies) {
    StartPlay();
    std::vector<CEnemy*> enemies = All<CEnemy>(ObjectKind::Enemy);
    ASSERT_EQ(enemies.size(), 2u);
    enemies[0]->Damage(100); // defeated on the first visit
    enemies[1]->counter = 500;
    state.Add(std::make_unique<CItem>(state, 10, 10, 32, 32, 0));
    auto Boxes = [this] {
        std::vector<std::vector<float>> boxes;
        for (const CBlock* block : All<CBlock>(ObjectKind::Block)) {
            boxes.push_back({block->left, block->top, block->width, block->height});
        }
        return boxes;
    };
    const std::vector<std::vector<float>> blocks = Boxes();
    ASSERT_EQ(blocks.size(), scene->Maps()[0].blocks.size());

    SetMap(2, 100, 200);
    EXPECT_EQ(All(ObjectKind::Item).size(), 0u);
    EXPECT_EQ(All(ObjectKind::Enemy).size(), 0u);
    SetMap(0, 100, 200);

    EXPECT_EQ(Boxes(), blocks);
    enemies = All<CEnemy>(ObjectKind::Enemy);
    ASSERT_EQ(enemies.size(), 2u);
    for (const CEnemy* enemy : enemies) {
        EXPECT_TRUE(enemy->IsAlive());
        EXPECT_EQ(enemy->GetHp(), 3);
        EXPECT_EQ(enemy->counter, 0);
    }
    EXPECT_EQ(state.objects.front().get(), Player());
}

TEST_F(StageBuilding, SetMapMovesOnlyThePlayersCentre) {
    StartPlay();
    CPlayer* player = Player();
    player->vx = 2.5f;
    player->vy = -4.0f;
    player->hp = 7;
    player->direction = 0;
    const float left = player->left;
    SetMap(1, 33, 44);
    EXPECT_EQ(player->GetX(), 33.0f);
    EXPECT_EQ(player->GetY(), 44.0f);
    EXPECT_EQ(player->vx, 2.5f);
    EXPECT_EQ(player->vy, -4.0f);
    EXPECT_EQ(player->GetHp(), 7);
    EXPECT_EQ(player->direction, 0);
    EXPECT_EQ(player->left, left); // the box follows at the next Update
    EXPECT_EQ(state.mapWidth, 320);
    EXPECT_EQ(state.stageWidth, 320);
}

TEST_F(StageBuilding, ExitsAreStrictAndLandOnTheLinkedMap) {
    struct Case {
        float x, y;
        std::int32_t map;         // the map shown afterwards
        float arrivalX, arrivalY; // the player's centre afterwards
    };
    // Map 0 is 960 px wide; its exits lead to maps 2 (right, x 1), 3 (top, 5, 5), 4 (bottom, 5, 2).
    const Case cases[] = {
        {0.0f, 100.0f, 0, 0.0f, 100.0f},     // on the left edge: stays
        {960.0f, 100.7f, 0, 960.0f, 100.7f}, // on the right edge: stays
        {300.0f, 0.0f, 0, 300.0f, 0.0f},     // on the top edge: stays
        {300.0f, 480.0f, 0, 300.0f, 480.0f}, // on the bottom edge: stays
        {960.25f, 100.7f, 2, 32.0f, 100.0f}, // right: the height is kept, truncated
        {500.0f, -0.5f, 3, 160.0f, 160.0f},  // top: both coordinates from the exit
        {500.0f, 480.5f, 4, 160.0f, 64.0f},  // bottom
        {200.0f, -7.9f, 3, 160.0f, 160.0f},  //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.x << "," << c.y);
        SetMap(0, 64, 64);
        ExitFrom(c.x, c.y);
        EXPECT_EQ(state.mapNumber, c.map);
        EXPECT_EQ(Player()->GetX(), c.arrivalX);
        EXPECT_EQ(Player()->GetY(), c.arrivalY);
    }
}

TEST_F(StageBuilding, LeftExitBeyondTheNextMapsWidthChainsInTheSameFrame) {
    // Map 0's left exit arrives at x 640 on map 1, which is 320 wide: its right exit follows at
    // once, to map 2 at x 64, still at the truncated height.
    ExitFrom(-0.5f, 250.9f);
    EXPECT_EQ(state.mapNumber, 2);
    EXPECT_EQ(Player()->GetX(), 64.0f);
    EXPECT_EQ(Player()->GetY(), 250.0f);
}

TEST_F(StageBuilding, ExitToAMissingMapIsAClosedEdgeWithOneWarning) {
    SetMap(3, 100, 100);
    testing::internal::CaptureStderr();
    struct Case {
        float x, y, heldX, heldY;
    };
    const Case cases[] = {{-3.0f, 100.0f, 0.0f, 100.0f},
                          {700.0f, 100.0f, 640.0f, 100.0f},
                          {100.0f, -20.0f, 100.0f, 0.0f},
                          {100.0f, 600.0f, 100.0f, 480.0f}};
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            ExitFrom(c.x, c.y);
            EXPECT_EQ(state.mapNumber, 3);
            EXPECT_EQ(Player()->GetX(), c.heldX);
            EXPECT_EQ(Player()->GetY(), c.heldY);
        }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string lines[] = {
        "file/mapdata/map3.csv: row 1: the left exit leads to map 31, which does not exist",
        "file/mapdata/map3.csv: row 2: the right exit leads to map -1, which does not exist",
        "file/mapdata/map3.csv: row 3: the top exit leads to map 25, which does not exist",
        "file/mapdata/map3.csv: row 4: the bottom exit leads to map 99, which does not exist"};
    for (const std::string& line : lines) {
        const std::size_t first = err.find(line);
        EXPECT_NE(first, std::string::npos) << line << "\nstderr:\n" << err;
        EXPECT_EQ(err.find(line, first + 1), std::string::npos) << "warned twice: " << line;
    }
    // SetMap itself never reads outside the map list.
    SetMap(25, 1, 1);
    SetMap(-1, 1, 1);
    EXPECT_EQ(state.mapNumber, 3);
}

TEST_F(StageBuilding, EnemyWithoutATableRowIsBlankAndWarnedOncePerMap) {
    testing::internal::CaptureStderr();
    SetMap(5, 100, 100);
    SetMap(0, 100, 100);
    SetMap(5, 100, 100);
    const std::string err = testing::internal::GetCapturedStderr();

    const std::vector<CEnemy*> enemies = All<CEnemy>(ObjectKind::Enemy);
    ASSERT_EQ(enemies.size(), 3u);
    for (int i = 0; i < 2; ++i) { // "nobody" and "dummy " (the space makes it another name)
        EXPECT_EQ(enemies[i]->width, 32.0f);
        EXPECT_EQ(enemies[i]->height, 32.0f);
        EXPECT_EQ(enemies[i]->GetHp(), 0);
        EXPECT_EQ(enemies[i]->sprite, nullptr);
    }
    EXPECT_NE(enemies[2]->sprite, nullptr);

    for (const std::string name : {"\"nobody\"", "\"dummy \""}) {
        const std::string line = "file/mapdata/map5.csv: enemy " + name;
        const std::size_t first = err.find(line);
        EXPECT_NE(first, std::string::npos) << name << "\nstderr:\n" << err;
        EXPECT_EQ(err.find(line, first + 1), std::string::npos) << "warned twice: " << name;
    }
    EXPECT_EQ(err.find("\"dummy\""), std::string::npos);

    // Not drawn, and harmless to update: only the enemy with a row draws its sheet.
    StartPlay();
    SetMap(5, 100, 100);
    Frame();
    int enemyDraws = 0;
    for (const SDrawCall& call : recorder.Of(SDrawCall::Rotated)) {
        enemyDraws += ImageName(call.image).rfind("file/graph/enemy.png", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(enemyDraws, 1);
}

TEST_F(StageBuilding, LeavingAMapIsNoDefeat) {
    // The boss and a death effect taken out by a map change start neither the victory pause
    // nor a new game.
    StartPlay();
    SetMap(4, 100, 300);
    const std::vector<CEnemy*> bosses = All<CEnemy>(ObjectKind::Enemy);
    ASSERT_EQ(bosses.size(), 1u);
    ASSERT_EQ(bosses[0]->name, "boss");
    state.Add(std::make_unique<CEffect>(state, 100, 300));
    Player()->SetPos(-1.0f, 300.0f);
    Frame(); // the player leaves through the left edge
    EXPECT_EQ(state.mapNumber, 0);
    EXPECT_EQ(state.phase, GamePhase::Play);
    EXPECT_EQ(All(ObjectKind::Enemy).size(), 2u);
}

} // namespace
