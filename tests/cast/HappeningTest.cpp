// What the objects say happened in play (the shell's effects and flashes are played from it), and
// at which place of the list.
#include "CastSupport.h"

#include "objects/Item.h"

namespace {

using Said = std::vector<std::pair<Happening, std::int32_t>>;

// What the state was told since the last call, and forgets it.
Said Take(GameState& state) {
    Said said;
    for (const GameEvents::Happened& happened : state.events.happened) {
        said.emplace_back(happened.what, happened.place);
    }
    state.events.Clear();
    return said;
}

} // namespace

TEST_F(CastTest, ShotsSayWhichEnemyTheyHitAndWhichTheyBroughtDown) {
    table = {{"teki1", 32.0f, 32.0f, 2, nullptr}, {"boss", 32.0f, 32.0f, 2, nullptr}};
    struct Case {
        const char* name;
        Happening hit;
        Happening down;
    };
    const Case cases[] = {{"teki1", Happening::EnemyHit, Happening::EnemyDown},
                          {"boss", Happening::BossHit, Happening::BossDown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEnemy* other = AddEnemy(900.0f, 300.0f, "teki1");
        CEnemy* enemy = AddEnemy(300.0f, 300.0f, c.name); // third in the list
        Take(state);
        AddBullet(290.0f, 300.0f, 8.0f, 0)->Update();
        EXPECT_EQ(Take(state), (Said{{c.hit, 2}}));
        AddBullet(290.0f, 300.0f, 8.0f, 0)->Update();
        EXPECT_EQ(Take(state), (Said{{c.down, 2}}));
        // Down but not yet swept: another shot still takes a hit point, and nobody sees it.
        AddBullet(290.0f, 300.0f, 8.0f, 0)->Update();
        EXPECT_EQ(enemy->hp, -1);
        EXPECT_EQ(Take(state), Said{});
        // An enemy's shot through the enemies hurts none of them.
        AddBullet(890.0f, 300.0f, 8.0f, 1)->Update();
        EXPECT_EQ(Take(state), Said{});
        Remove(enemy);
        Remove(other);
        list.remove_if([](const std::unique_ptr<CGMainObject>& object) {
            return object->GetKind() == ObjectKind::Bullet;
        });
    }
}

TEST_F(CastTest, TheHeroSaysItWasHurtFellShotAndPickedUp) {
    struct Case {
        const char* what;
        std::int32_t hp;
        Said said;
    };
    const Case hits[] = {
        {"hurt", 2, {{Happening::Hurt, 0}}},
        {"the last hit point", 1, {{Happening::Died, 0}}},
        {"already down (the clock ran out)", -80, {}},
    };
    for (const Case& c : hits) {
        SCOPED_TRACE(c.what);
        player->Init();
        player->hp = c.hp;
        Take(state);
        player->Damage(1);
        EXPECT_EQ(Take(state), c.said);
        player->Damage(1); // stunned now
        EXPECT_EQ(Take(state), Said{});
    }

    // The falls left their death effects behind.
    list.remove_if([](const std::unique_ptr<CGMainObject>& object) {
        return object->GetKind() == ObjectKind::Effect;
    });
    player->Init();
    AddBlock(0.0f, 400.0f, 2000.0f, 32.0f);
    SettlePlayer(500.0f);
    Take(state);
    SetKey(Button::Shoot, 1);
    player->Update();
    SetKey(Button::Shoot, 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Take(state), (Said{{Happening::Shot, 2}})) << "the new shot, last in the list";

    // Both items under the hero, health at full health too: each is a pickup.
    player->hp = CPlayer::kMaxHp;
    Add(std::make_unique<CItem>(state, player->left, player->top, 32.0f, 32.0f, 0));
    Add(std::make_unique<CItem>(state, player->left, player->top, 32.0f, 32.0f, 1));
    player->CheckContacts();
    EXPECT_EQ(Take(state), (Said{{Happening::Pickup, 3}, {Happening::Pickup, 4}}));
}
