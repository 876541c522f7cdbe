#include "objects/Bullet.h"

#include "objects/Arithmetic.h"
#include "objects/GameGlobals.h"
#include "objects/Sprite.h"
#include "platform/Platform.h"

CBullet::CBullet(float startX, float startY, float speedX, float speedY, float bulletWidth,
                 float bulletHeight, std::int32_t /*unused*/, std::int32_t bulletOwner,
                 std::int32_t /*shooterDirection*/, std::int32_t bulletPower, GameObjectList* list,
                 CSprite* /*unusedSprite*/) {
    x = startX;
    y = startY;
    vx = speedX;
    vy = speedY;
    width = bulletWidth;
    height = bulletHeight;
    owner = bulletOwner;
    power = bulletPower;
    objectList = list;
    kind = ObjectKind::Bullet;
    alive = true;
    // The player's shots show any of the six images; enemy shots always the first.
    std::size_t image = 0;
    if (owner == 0) {
        image = static_cast<std::size_t>(Random(5));
    }
    sprite = image < BulletSprites.size() ? BulletSprites[image] : nullptr;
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
    if (owner == 0) {
        for (CGMainObject* object : *objectList) {
            if (object->GetKind() == ObjectKind::Enemy && object->HitTest(this)) {
                alive = false;
                object->Damage(power);
            }
        }
    } else if (owner == 1) {
        // There is one player and it heads the list, so an enemy shot need not walk the rest;
        // a list without the player in front (hand-built ones) gets the whole walk.
        const bool playerFirst =
            !objectList->empty() && objectList->front()->GetKind() == ObjectKind::Player;
        for (CGMainObject* object : *objectList) {
            if (object->GetKind() == ObjectKind::Player && object->HitTest(this)) {
                object->Damage(1);
            }
            if (playerFirst) {
                break;
            }
        }
    }

    if (x < 0.0f || x > static_cast<float>(StageWidth) || y < 0.0f || y > 480.0f) {
        alive = false;
    }
}

void CBullet::Draw() {
    const float scroll = static_cast<float>(ScrollX);
    if (sprite != nullptr) {
        sprite->DrawFrame(0, x - scroll, y, 0.0f, 1.0f, false);
    }
    DrawRect(ScreenPosition(left - scroll), ScreenPosition(top),
             ScreenPosition(left + width - scroll), ScreenPosition(top + height),
             MakeColor(255, 0, 0), false);
}
