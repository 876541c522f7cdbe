/*
 * Turns a frame's snapshot into a flat view of plain values and lists, then answers yes-or-no
 * questions by box tests on that view. Look does the filtering, so the later tests need no check
 * for dead enemies or for the player's own shots. The tests change nothing and keep no state
 * between calls.
 */
#include "tools/planner/View.h"

#include "objects/AssetCatalogue.h"

namespace planner {

SView Look(const FrameSnapshot& snapshot) {
    SView v;
    v.phase = snapshot.phase;
    v.pf = snapshot.phaseFrames;
    v.time = snapshot.timeCount;
    v.map = snapshot.mapNumber;
    v.mapw = snapshot.mapWidth;
    for (const ObjectSnapshot& o : snapshot.objects) {
        const SBox box{o.left, o.top, o.width, o.height};
        switch (o.kind) {
        case ObjectKind::Player:
            // With no player in the snapshot these fields keep their defaults, so the tests would
            // run as if the player stood at 0,0.
            v.px = o.x;
            v.py = o.y;
            v.pvx = o.vx;
            v.pvy = o.vy;
            v.air = o.inAir;
            v.hp = o.hp;
            v.stun = o.stunTimer;
            v.dir = o.direction;
            break;
        case ObjectKind::Block:
            v.blocks.push_back(box);
            break;
        case ObjectKind::Enemy:
            if (o.alive) {
                v.enemies.push_back({o.x, o.y, o.vx, o.vy, box, o.hp, 0, o.name});
            }
            break;
        case ObjectKind::Bullet:
            if (o.alive && o.owner == 1) {
                v.bullets.push_back({o.x, o.y, o.vx, o.vy, box, 0, o.owner, ""});
            }
            break;
        default:
            break;
        }
    }
    return v;
}

bool SolidAt(const SView& v, const SBox& box) {
    for (const SBox& b : v.blocks) {
        if (Overlap(box, b)) {
            return true;
        }
    }
    return false;
}

bool GroundBelow(const SView& v, float x, float fromY) {
    // A column two pixels wide around x. It ends at 481, one past 480, because overlap is strict:
    // a block whose top is exactly 480 still counts.
    return SolidAt(v, SBox{x - 1, fromY, 2, 480 - fromY + 1});
}

bool BulletComing(const SView& v, int frames) {
    const SBox me{v.px - assets::kPlayerWidth / 2, v.py - assets::kPlayerHeight / 2,
                  assets::kPlayerWidth, assets::kPlayerHeight};
    for (const SThing& b : v.bullets) {
        // Moves the shot in a straight line at its present speed and tests every second frame, so
        // frames = 6 tries 0, 2, 4 and 6.
        for (int k = 0; k <= frames; k += 2) {
            const auto steps = static_cast<float>(k);
            const SBox at{b.box.l + b.vx * steps, b.box.t + b.vy * steps, b.box.w, b.box.h};
            if (Overlap(at, me)) {
                return true;
            }
        }
    }
    return false;
}

bool TargetAhead(const SView& v, int dir) {
    const float shotTop = v.py - 4;
    const float shotBottom = v.py + 4;
    for (const SThing& e : v.enemies) {
        // Distance along the facing direction, positive in front. Zero counts as left, so the
        // view's own 0 or 1 facing can be passed as it is.
        const float dx = (e.x - v.px) * (dir > 0 ? 1.0f : -1.0f);
        // Eight pixels of slack behind the player keep an enemy that stands on the same spot.
        if (dx < -8 || dx > 520) {
            continue;
        }
        if (e.box.t < shotBottom && e.box.t + e.box.h > shotTop) {
            return true;
        }
    }
    return false;
}

// The pointer goes into v.enemies, so it holds only while that view lives and its list is
// unchanged.
const SThing* Boss(const SView& v) {
    for (const SThing& e : v.enemies) {
        if (e.name == "boss") {
            return &e;
        }
    }
    return nullptr;
}

} // namespace planner
