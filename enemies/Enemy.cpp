#include "enemies/Enemy.h"

#include "enemies/Behaviours.h"
#include "objects/DrawList.h"
#include "objects/GameState.h"
#include "objects/Item.h"
#include "objects/Sprite.h"

CEnemy::CEnemy(float startX, float startY, const std::string& enemyName,
               const EnemyDataTable* table) {
    kind = ObjectKind::Enemy;
    x = startX;
    y = startY;
    name = enemyName;
    vx = 0.0f;
    vy = 0.0f;
    width = 32.0f;
    height = 32.0f;
    left = startX - 16.0f;
    top = startY - 16.0f;
    counter = 0;
    alive = true;
    direction = 0;
    frame = 0;
    // Every matching row is copied, so with duplicate names the last one wins. The box corner
    // keeps the 32 x 32 default until the first Update.
    if (table != nullptr) {
        for (const CEnemyData& row : *table) {
            if (row.name == name) {
                width = row.width;
                height = row.height;
                hp = row.hp;
                sprite = row.sprite;
                fullHp = row.hp;
            }
        }
    }
    behaviour = FindBehaviour(name);
    boss = name == "boss";
}

void CEnemy::Update() {
    if (behaviour != nullptr) {
        ApplyBehaviour(*behaviour, *this);
    }
    vy = static_cast<float>(static_cast<double>(vy) + 0.3);
    CollideWithBlocks();
    direction = vx > 0.0f ? 1 : 0;
    x += vx;
    y += vy;
    left = x - width / 2.0f;
    top = y - height / 2.0f;
    ++counter;
}

void CEnemy::Draw(DrawList& out) const {
    if (sprite == nullptr) {
        return;
    }
    const float scale = boss ? 3.0f : 1.0f;
    sprite->DrawFrame(out, frame, x - static_cast<float>(state->scrollX), y, 0.0f, scale,
                      direction != 0);
}

void CEnemy::Damage(std::int32_t amount) {
    // A shot that reaches one already down (two in one frame) is no hit the player sees.
    const bool standing = alive;
    hp = SubtractHitPoints(hp, amount);
    if (standing) {
        const Happening what = hp > 0 ? (boss ? Happening::BossHit : Happening::EnemyHit)
                                      : (boss ? Happening::BossDown : Happening::EnemyDown);
        state->Happen(what, state->PlaceOf(*this));
    }
    if (hp > 0) {
        return;
    }
    alive = false;
    // One death in eight leaves an item, health or time with equal chance.
    if (state->Random(7) != 0) {
        return;
    }
    const std::int32_t type = state->Random(1);
    state->Add(std::make_unique<CItem>(*state, x, y, 32.0f, 32.0f, type));
}
