// Each object's fields, once (objects/FieldTable.h): those every object has, then each kind's own,
// in the order a saved state holds them. The saved bytes (scene/StateBytes.cpp) and the frame
// snapshot (scene/FrameSnapshot.cpp) walk these tables; an object copies itself with its class.
// The kind code, written ahead of the fields, is no row: it says which class reads them back.
#pragma once

#include "enemies/Enemy.h"
#include "objects/Bullet.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "objects/Item.h"
#include "objects/Player.h"

inline constexpr auto kCommonFields = fields::Table(
    VELK_SHOWN(x, Position), VELK_SHOWN(y, Position), VELK_SHOWN(vx, Speed), VELK_SHOWN(vy, Speed),
    VELK_SHOWN(alive, Flag), VELK_SHOWN(hp, HitPoints), VELK_SHOWN(left, Position),
    VELK_SHOWN(top, Position), VELK_SHOWN(width, Width), VELK_SHOWN(height, Height),
    VELK_SHOWN(direction, Direction), VELK_SHOWN(frame, Frame), VELK_SHOWN(inAir, Flag),
    VELK_SHOWN(counter, FrameCount));
inline constexpr auto kPlayerFields =
    fields::Table(VELK_SHOWN(shotTimer, ShotPose), VELK_SHOWN(stunTimer, Stun),
                  VELK_SHOWN(invincibleTimer, Invincible));
inline constexpr auto kEnemyFields = fields::Table(VELK_SHOWN(name, EnemyName));
inline constexpr auto kBulletFields = fields::Table(
    VELK_SHOWN(owner, ShotOwner), VELK_SHOWN(power, ShotPower), VELK_KEPT(picture, ShotPicture));
inline constexpr auto kItemFields = fields::Table(VELK_SHOWN_AS(type, itemType, ItemType));

template <class T> struct KindClass { using Type = T; };

// Calls f(kind, KindClass<its class>, its table) for each kind that has fields of its own (blocks
// and effects have none).
template <class F> void ForEachKindTable(F&& f) {
    f(ObjectKind::Player, KindClass<CPlayer>{}, kPlayerFields);
    f(ObjectKind::Enemy, KindClass<CEnemy>{}, kEnemyFields);
    f(ObjectKind::Bullet, KindClass<CBullet>{}, kBulletFields);
    f(ObjectKind::Item, KindClass<CItem>{}, kItemFields);
}
