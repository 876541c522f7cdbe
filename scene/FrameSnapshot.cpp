#include "scene/FrameSnapshot.h"

#include "enemies/Enemy.h"
#include "input/Input.h"
#include "objects/AssetCatalogue.h"
#include "objects/Bullet.h"
#include "objects/GameGlobals.h"
#include "objects/Item.h"
#include "objects/Player.h"
#include "objects/Sprite.h"
#include "platform/Platform.h"
#include "scene/GameMain.h"

static_assert(static_cast<std::int32_t>(GamePhase::Title) == CGameMain::Title &&
                  static_cast<std::int32_t>(GamePhase::Play) == CGameMain::Play &&
                  static_cast<std::int32_t>(GamePhase::Ending) == CGameMain::Ending &&
                  static_cast<std::int32_t>(GamePhase::VictoryPause) == CGameMain::VictoryPause,
              "the snapshot names the scene's own phase codes");

namespace {

// Fills every field of `out`, so an entry kept from an earlier frame leaves nothing behind. The
// kind code says which class an object is, so the casts below cannot pick the wrong one.
void Describe(const CGMainObject& object, const EnemyDataTable& kinds, ObjectSnapshot& out) {
    out.kind = object.kind;
    out.x = object.x;
    out.y = object.y;
    out.vx = object.vx;
    out.vy = object.vy;
    out.left = object.left;
    out.top = object.top;
    out.width = object.width;
    out.height = object.height;
    out.hp = object.hp;
    out.alive = object.alive;
    out.direction = object.direction;
    out.frame = object.frame;
    out.counter = object.counter;
    out.inAir = object.inAir;
    out.shotTimer = 0;
    out.stunTimer = 0;
    out.invincibleTimer = 0;
    out.name.clear();
    out.owner = 0;
    out.power = 0;
    out.itemType = 0;
    out.image = -1;
    out.drawScale = 0.0f;
    out.fullHp = 0;
    switch (object.kind) {
    case ObjectKind::Player:
        if (const auto* player = dynamic_cast<const CPlayer*>(&object)) {
            out.shotTimer = player->shotTimer;
            out.stunTimer = player->stunTimer;
            out.invincibleTimer = player->invincibleTimer;
        }
        break;
    case ObjectKind::Enemy:
        if (const auto* enemy = dynamic_cast<const CEnemy*>(&object)) {
            out.name = enemy->name;
            // As CEnemy::Draw draws it: the boss at three times the size.
            out.image = enemy->sprite != nullptr ? enemy->sprite->Handle(enemy->frame) : -1;
            out.drawScale = enemy->name == "boss" ? 3.0f : 1.0f;
            // As the enemy was made: the last row of its name.
            for (const CEnemyData& row : kinds) {
                if (row.name == enemy->name) {
                    out.fullHp = row.hp;
                }
            }
        }
        break;
    case ObjectKind::Bullet:
        if (const auto* bullet = dynamic_cast<const CBullet*>(&object)) {
            out.owner = bullet->owner;
            out.power = bullet->power;
        }
        break;
    case ObjectKind::Item:
        if (const auto* item = dynamic_cast<const CItem*>(&object)) {
            out.itemType = item->type;
        }
        break;
    default:
        break;
    }
}

} // namespace

void CGameMain::FillSnapshot(FrameSnapshot& out) const {
    out.phase = static_cast<GamePhase>(phase_);
    out.phaseFrames = phaseFrames_;
    out.timeCount = TimeCount;
    out.mapNumber = mapNumber_;
    out.mapWidth = mapWidth_;
    out.scrollX = ScrollX;
    for (int i = 0; i < kSnapshotKeys; ++i) {
        out.keyCounts[static_cast<std::size_t>(i)] = ButtonCount(static_cast<Button>(i));
    }
    // Asking whether a sound plays changes nothing the game or the trace sees.
    out.hurryUp = IsSoundPlaying(SoundHandles[assets::kHurryUpMusic]) == 1;
    // Entries are reused from frame to frame: the names keep their buffers.
    out.objects.resize(objects_.size());
    std::size_t i = 0;
    for (const CGMainObject* object : objects_) {
        Describe(*object, enemyKinds_, out.objects[i++]);
    }
}
