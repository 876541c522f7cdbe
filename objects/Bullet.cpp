#include "objects/Bullet.h"

#include "objects/Arithmetic.h"
#include "objects/DrawList.h"
#include "objects/GameState.h"
#include "objects/Sprite.h"

CBullet::CBullet(GameState& owningState, float startX, float startY, float speedX, float speedY,
                 float bulletWidth, float bulletHeight, std::int32_t bulletOwner,
                 std::int32_t bulletPower) {
    x = startX;
    y = startY;
    vx = speedX;
    vy = speedY;
    width = bulletWidth;
    height = bulletHeight;
    owner = bulletOwner;
    power = bulletPower;
    state = &owningState;
    kind = ObjectKind::Bullet;
    alive = true;
    // The player's shots show any of the six images; enemy shots always the first.
    if (owner == 0) {
        picture = owningState.Random(5);
    }
    const auto image = static_cast<std::size_t>(picture);
    sprite = owningState.art != nullptr && image < owningState.art->bullets.size()
                 ? owningState.art->bullets[image]
                 : nullptr;
    // Set here as well as in Update, so a bullet is never seen with an unset box.
    left = x - width / 2.0f;
    top = y - height / 2.0f;
}

void CBullet::Update() {
    x += vx;
    y += vy;
    left = x - width / 2.0f;
    top = y - height / 2.0f;

    // The pass never stops early: a player shot overlapping two enemies hurts both, and an enemy
    // shot flies on through the player.
    GameObjectList& objects = state->objects;
    if (owner == 0) {
        for (const std::unique_ptr<CGMainObject>& object : objects) {
            if (object->GetKind() == ObjectKind::Enemy && object->HitTest(this)) {
                alive = false;
                object->Damage(power);
            }
        }
    } else if (owner == 1) {
        // There is one player and it heads the list, so an enemy shot need not walk the rest;
        // a list without the player in front (hand-built ones) gets the whole walk.
        const bool playerFirst =
            !objects.empty() && objects.front()->GetKind() == ObjectKind::Player;
        for (const std::unique_ptr<CGMainObject>& object : objects) {
            if (object->GetKind() == ObjectKind::Player && object->HitTest(this)) {
                object->Damage(1);
            }
            if (playerFirst) {
                break;
            }
        }
    }

    if (x < 0.0f || x > static_cast<float>(state->stageWidth) || y < 0.0f || y > 480.0f) {
        alive = false;
    }
}

void CBullet::Draw(DrawList& out) const {
    const float scroll = static_cast<float>(state->scrollX);
    if (sprite != nullptr) {
        sprite->DrawFrame(out, 0, x - scroll, y, 0.0f, 1.0f, false);
    }
    out.Rect(ScreenPosition(left - scroll), ScreenPosition(top),
             ScreenPosition(left + width - scroll), ScreenPosition(top + height), Rgb(255, 0, 0),
             false);
}
