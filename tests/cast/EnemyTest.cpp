// The enemy: construction from the table, the common frame, damage with the drop roll, drawing.
#include "CastSupport.h"

#include <limits>

#include "objects/Item.h"
#include "objects/Sprite.h"
#include "stage/Block.h"

TEST_F(CastTest, EnemyTakesTheLastMatchingTableRowAndKeepsTheDefaultCorner) {
    CSprite first("none", 4, 4, 1, 48, 48, "none");
    CSprite last("none", 4, 4, 1, 48, 48, "none");
    CSprite other("none", 4, 4, 1, 48, 48, "none");
    // The two "teki1" rows differ in size, hp and sprite, so each check below tells which row was
    // used.
    table = {{"teki1", 40.0f, 20.0f, 3, &first},
             {"boss", 96.0f, 96.0f, 50, &other},
             {"teki1", 50.0f, 60.0f, 7, &last}};
    CEnemy* enemy = AddEnemy(100.0f, 200.0f, "teki1");
    EXPECT_EQ(enemy->GetKind(), ObjectKind::Enemy);
    EXPECT_TRUE(enemy->IsAlive());
    EXPECT_EQ(enemy->width, 50.0f);
    EXPECT_EQ(enemy->height, 60.0f);
    EXPECT_EQ(enemy->hp, 7);
    EXPECT_EQ(enemy->sprite, &last);
    // The corner is first worked out from the default size, 100 - 16 = 84, although the width is
    // already 50. Update then recomputes it from the row's size, hence x - 25 and y - 30.
    EXPECT_EQ(enemy->left, 84.0f) << "the 32 x 32 corner until the first Update";
    EXPECT_EQ(enemy->top, 184.0f);
    EXPECT_EQ(enemy->direction, 0);
    EXPECT_EQ(enemy->counter, 0);
    enemy->Update();
    EXPECT_EQ(enemy->left, enemy->x - 25.0f);
    EXPECT_EQ(enemy->top, enemy->y - 30.0f);

    // A name with no row still gives a usable enemy: 32 x 32, with no hit points and no sprite.
    CEnemy* stranger = AddEnemy(100.0f, 200.0f, "ghost");
    EXPECT_EQ(stranger->width, 32.0f);
    EXPECT_EQ(stranger->height, 32.0f);
    EXPECT_EQ(stranger->hp, 0);
    EXPECT_EQ(stranger->sprite, nullptr);
    ClearRecords();
    Show(*stranger);
    EXPECT_TRUE(recorder.draws.empty()) << "no sprite, nothing drawn";
}

// The table is empty here, so the enemy has 0 hp, yet it still falls and lands: death comes from
// Damage, not from the hp value alone.
TEST_F(CastTest, EnemyWithoutBehaviourDropsToTheBlockAndStands) {
    AddBlock(0.0f, 400.0f, 2000.0f, 32.0f);
    CEnemy* enemy = AddEnemy(300.0f, 100.0f, "ghost");
    for (int i = 0; i < 200; ++i) {
        enemy->Update();
    }
    // Half the default height is 16. Rest means the bottom lies within 0.3 above the block's top,
    // so y ends between 383.7 and 384.
    const float bottom = enemy->y + 16.0f;
    EXPECT_LE(bottom, 400.0f);
    EXPECT_GE(bottom, 400.0f - 0.3f);
    EXPECT_EQ(enemy->x, 300.0f);
    EXPECT_EQ(enemy->direction, 0);
    EXPECT_EQ(enemy->frame, 0);
}

TEST_F(CastTest, EnemyStoppedByAWallFacesLeftInThatFrame) {
    AddBlock(0.0f, 400.0f, 2000.0f, 32.0f);
    AddBlock(400.0f, 300.0f, 32.0f, 100.0f);
    // The right edge starts at 316, so the wall at 400 is 84 away, or 28 steps of 3. That is well
    // inside both the 60 updates allowed and the 81 frames of walking.
    CEnemy* enemy = AddEnemy(300.0f, 380.0f, "teki1-2"); // walks right at 3 for 81 frames
    std::int32_t directionBefore = -1;
    // A speed of 0 counts as a stop only once counter has passed 1, since the enemy also has no
    // speed before it sets off. directionBefore keeps the direction from just before the last
    // update, which proves that the turn came in the stopping frame itself.
    for (int i = 0; i < 60 && !(enemy->counter > 1 && enemy->vx == 0.0f); ++i) {
        directionBefore = enemy->direction;
        enemy->Update();
    }
    ASSERT_EQ(enemy->vx, 0.0f);
    EXPECT_EQ(directionBefore, 1);
    EXPECT_EQ(enemy->direction, 0);
    EXPECT_LE(enemy->x + 16.0f, 400.0f);
}

TEST_F(CastTest, EnemyDiesAtZeroAndDropsAnItemOneTimeInEight) {
    table = {{"teki1", 32.0f, 32.0f, 3, nullptr}};
    CEnemy* first = AddEnemy(100.0f, 100.0f, "teki1");
    first->Damage(1);
    EXPECT_EQ(first->hp, 2);
    EXPECT_TRUE(first->IsAlive());
    EXPECT_TRUE(Rolls().empty()) << "no roll while alive";

    int drops = 0;
    for (int i = 0; i < 64; ++i) {
        CEnemy* enemy = AddEnemy(100.0f + static_cast<float>(i), 150.0f, "teki1");
        ClearRecords();
        // Items dropped by earlier enemies stay in the list, so the count is compared with the one
        // taken just before this hit.
        const std::size_t itemsBefore = All<CItem>(ObjectKind::Item).size();
        enemy->Damage(3);
        EXPECT_FALSE(enemy->IsAlive());
        ASSERT_FALSE(Rolls().empty());
        // A roll of 0..7 has eight outcomes and only 0 drops an item. A second roll of 0..1 then
        // picks the item's type, so a drop leaves two rolls and any other death one.
        EXPECT_EQ(Rolls()[0].first, 7);
        const bool drops8 = Rolls()[0].second == 0;
        auto items = All<CItem>(ObjectKind::Item);
        ASSERT_EQ(items.size(), itemsBefore + (drops8 ? 1 : 0));
        if (drops8) {
            ++drops;
            ASSERT_EQ(Rolls().size(), 2u);
            EXPECT_EQ(Rolls()[1].first, 1);
            // New objects join at the end of the list, so the last item is the one just dropped.
            const CItem* item = items.back();
            EXPECT_EQ(item->type, Rolls()[1].second);
            EXPECT_EQ(item->x, enemy->x);
            EXPECT_EQ(item->y, enemy->y);
            EXPECT_EQ(item->left, enemy->x) << "the item's box starts at the enemy's centre";
            EXPECT_EQ(item->width, 32.0f);
            EXPECT_EQ(item->height, 32.0f);
        } else {
            EXPECT_EQ(Rolls().size(), 1u);
        }
    }
    // About 8 drops are expected from 64 deaths. The bounds only rule out never and always.
    EXPECT_GT(drops, 0);
    EXPECT_LT(drops, 64);
}

TEST_F(CastTest, EnemyHitByTwoShotsInOneFrameRollsTwice) {
    table = {{"teki1", 32.0f, 32.0f, 1, nullptr}};
    CEnemy* enemy = AddEnemy(300.0f, 300.0f, "teki1");
    // Both shots stand still inside the enemy's box, 284..316: one covers 286..294, the other
    // 306..314.
    AddBullet(290.0f, 300.0f, 0.0f, 0, 1);
    AddBullet(310.0f, 300.0f, 0.0f, 0, 1);
    // Only the bullets are updated, so the enemy cannot move between the hits. The first takes hp
    // from 1 to 0; the second finds the dead enemy still in the list, takes it to -1 and rolls
    // again.
    for (const std::unique_ptr<CGMainObject>& object : list) {
        if (object->GetKind() == ObjectKind::Bullet) {
            object->Update();
        }
    }
    EXPECT_EQ(enemy->hp, -1);
    EXPECT_FALSE(enemy->IsAlive());
    int deathRolls = 0;
    for (const auto& roll : Rolls()) {
        // Only rolls with maximum 7 are counted, because a drop adds a roll of its own with
        // maximum 1.
        deathRolls += roll.first == 7 ? 1 : 0;
    }
    EXPECT_EQ(deathRolls, 2);
}

TEST_F(CastTest, EnemyIsDrawnMirroredWhenFacingRightAndTheBossThreeTimesAsLarge) {
    CSprite sheet("none", 4, 4, 1, 48, 48, "none");
    table = {{"teki1", 32.0f, 32.0f, 3, &sheet}, {"boss", 96.0f, 96.0f, 50, &sheet}};
    state.scrollX = 50;
    struct Case {
        const char* name;
        std::int32_t direction;
        double scale;
    };
    // Direction 0 is left and is drawn as the sheet has it; 1 is right and is mirrored. The scale
    // goes by the name "boss", not by the size in the table.
    const Case cases[] = {{"teki1", 0, 1.0}, {"teki1", 1, 1.0}, {"boss", 1, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEnemy* enemy = AddEnemy(80.5f, 200.0f, c.name);
        // Direction and frame are set by hand and no Update follows that could change them. With
        // the scroll at 50, x 80.5 becomes 30.5 and is drawn at 30.
        enemy->direction = c.direction;
        enemy->frame = 2;
        ClearRecords();
        Show(*enemy);
        ASSERT_EQ(recorder.draws.size(), 1u);
        EXPECT_EQ(recorder.draws[0].x, 30);
        EXPECT_EQ(recorder.draws[0].y, 200);
        EXPECT_EQ(recorder.draws[0].scale, c.scale);
        EXPECT_EQ(recorder.draws[0].mirrored, c.direction != 0);
        EXPECT_EQ(recorder.draws[0].image, sheet.Handle(2));
    }
}

namespace {

// Hit points the enemy table no longer lets through: a hit takes an enemy at the bottom of int's
// range no lower, and it dies, instead of wrapping round to two billion and living on.
TEST_F(CastTest, EnemyDamageStaysDefinedAtTheEndsOfTheRange) {
    CEnemy* low = AddEnemy(300.0f, 100.0f, "nobody");
    low->hp = std::numeric_limits<std::int32_t>::min();
    low->Damage(1);
    EXPECT_EQ(low->hp, std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(low->IsAlive());

    // Negative damage would add a hit point, so at the top of the range hp stays where it is and
    // the enemy lives.
    CEnemy* high = AddEnemy(300.0f, 100.0f, "nobody");
    high->hp = std::numeric_limits<std::int32_t>::max();
    high->Damage(-1);
    EXPECT_EQ(high->hp, std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(high->IsAlive());
}

} // namespace
