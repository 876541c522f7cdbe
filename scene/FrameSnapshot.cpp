#include "scene/FrameSnapshot.h"

#include "enemies/Enemy.h"
#include "input/Input.h"
#include "objects/AssetCatalogue.h"
#include "objects/GameState.h"
#include "objects/Player.h"
#include "objects/Sprite.h"
#include "scene/GameMain.h"
#include "scene/ObjectFields.h"

namespace {

// The image handle of the cell `object` shows, the failed handle when it has no sprite.
ImageHandle CellImage(const CGMainObject& object) {
    return object.sprite != nullptr ? object.sprite->Handle(object.frame) : ImageHandle();
}

// Fills every field of `out`, so an entry kept from an earlier frame leaves nothing behind: the
// fields the tables show (scene/ObjectFields.h), the other kinds' emptied, then the snapshot's
// own. The kind code says which class an object is; the casts check it all the same.
void Describe(const CGMainObject& object, ObjectSnapshot& out) {
    out.kind = object.kind;
    fields::Show(kCommonFields, object, out);
    ForEachKindTable([&](ObjectKind kind, auto cls, const auto& table) {
        using Class = typename decltype(cls)::Type;
        const auto* own = object.kind == kind ? dynamic_cast<const Class*>(&object) : nullptr;
        if (own != nullptr) {
            fields::Show(table, *own, out);
        } else {
            fields::Unshow(table, out);
        }
    });
    out.image = ImageHandle();
    out.drawScale = 0.0f;
    out.fullHp = 0;
    if (object.kind == ObjectKind::Player && dynamic_cast<const CPlayer*>(&object) != nullptr) {
        // As CPlayer::Draw draws it (the shell draws the best run's ghost by it).
        out.image = CellImage(object);
        out.drawScale = 1.0f;
    }
    if (object.kind == ObjectKind::Enemy) {
        if (const auto* enemy = dynamic_cast<const CEnemy*>(&object)) {
            // As CEnemy::Draw draws it: the boss at three times the size.
            out.image = CellImage(object);
            out.drawScale = enemy->boss ? 3.0f : 1.0f;
            out.fullHp = enemy->fullHp;
        }
    }
}

} // namespace

void CGameMain::FillSnapshot(const GameState& state, FrameSnapshot& out) const {
    // The state's values as its tables show them (a track's clock is shown by none), then the
    // snapshot's own.
    fields::Show(kStateFields, state, out);
    fields::Show(kClockFields, state, out);
    for (int i = 0; i < kSnapshotKeys; ++i) {
        out.keyCounts[static_cast<std::size_t>(i)] = state.input.Of(static_cast<Button>(i));
    }
    out.hurryUp = state.TrackPlaying(assets::kHurryUpMusic) == 1;
    // Entries are reused from frame to frame: the names keep their buffers.
    out.objects.resize(state.objects.size());
    std::size_t i = 0;
    for (const std::unique_ptr<CGMainObject>& object : state.objects) {
        Describe(*object, out.objects[i++]);
    }
}
