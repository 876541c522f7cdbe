#include "scene/FrameSnapshot.h"

#include "enemies/Enemy.h"
#include "input/Input.h"
#include "objects/AssetCatalogue.h"
#include "objects/Bullet.h"
#include "objects/GameState.h"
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
void Describe(const CGMainObject& object, ObjectSnapshot& out) {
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
    out.image = ImageHandle();
    out.drawScale = 0.0f;
    out.fullHp = 0;
    switch (object.kind) {
    case ObjectKind::Player:
        if (const auto* player = dynamic_cast<const CPlayer*>(&object)) {
            out.shotTimer = player->shotTimer;
            out.stunTimer = player->stunTimer;
            out.invincibleTimer = player->invincibleTimer;
            // As CPlayer::Draw draws it (the shell draws the best run's ghost by it).
            out.image =
                player->sprite != nullptr ? player->sprite->Handle(player->frame) : ImageHandle();
            out.drawScale = 1.0f;
        }
        break;
    case ObjectKind::Enemy:
        if (const auto* enemy = dynamic_cast<const CEnemy*>(&object)) {
            out.name = enemy->name;
            // As CEnemy::Draw draws it: the boss at three times the size.
            out.image =
                enemy->sprite != nullptr ? enemy->sprite->Handle(enemy->frame) : ImageHandle();
            out.drawScale = enemy->boss ? 3.0f : 1.0f;
            out.fullHp = enemy->fullHp;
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

void CGameMain::FillSnapshot(const GameState& state, FrameSnapshot& out) const {
    out.phase = static_cast<GamePhase>(state.phase);
    out.phaseFrames = state.phaseFrames;
    out.timeCount = state.timeCount;
    out.mapNumber = state.mapNumber;
    out.mapWidth = state.mapWidth;
    out.scrollX = state.scrollX;
    for (int i = 0; i < kSnapshotKeys; ++i) {
        out.keyCounts[static_cast<std::size_t>(i)] = state.input.Of(static_cast<Button>(i));
    }
    out.input = state.input;
    out.hurryUp = state.TrackPlaying(assets::kHurryUpMusic) == 1;
    // Entries are reused from frame to frame: the names keep their buffers.
    out.objects.resize(state.objects.size());
    std::size_t i = 0;
    for (const std::unique_ptr<CGMainObject>& object : state.objects) {
        Describe(*object, out.objects[i++]);
    }
}
