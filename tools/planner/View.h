// What the planner sees of a frame, taken from the scene's snapshot at the end of its Update: the
// player, the blocks, the living enemies and the enemy shots; and the questions the policy and the
// search ask of it.
#pragma once

#include <string>
#include <vector>

#include "scene/FrameSnapshot.h"

namespace planner {

// A box: left, top, width, height, in map pixels.
struct SBox {
    float l, t, w, h;
};

// Strict overlap, as the game's hit test: touching edges do not count.
inline bool Overlap(const SBox& a, const SBox& b) {
    return a.l + a.w > b.l && b.l + b.w > a.l && a.t + a.h > b.t && b.t + b.h > a.t;
}

// An enemy or an enemy shot.
struct SThing {
    float x, y, vx, vy;
    SBox box;
    int hp;
    int owner; // bullets
    std::string name;
};

struct SView {
    GamePhase phase = GamePhase::Title;
    int pf = 0; // frames in the phase
    int time = 0;
    int map = 0;
    int mapw = 0;
    float px = 0, py = 0, pvx = 0, pvy = 0; // the player
    bool air = false;
    int hp = 0, stun = 0, dir = 1; // dir: the player's facing, 0 left, 1 right
    std::vector<SBox> blocks;
    std::vector<SThing> enemies;
    std::vector<SThing> bullets; // enemy shots only
};

SView Look(const FrameSnapshot& snapshot);

// A block overlaps the box.
bool SolidAt(const SView& v, const SBox& box);
// Ground somewhere below the point, down to the bottom of the window.
bool GroundBelow(const SView& v, float x, float fromY);
// An enemy shot that will run into the player within `frames` frames if the player stays put.
bool BulletComing(const SView& v, int frames);
// An enemy in the line of fire in the facing direction (dir > 0 right), within reach of a shot.
bool TargetAhead(const SView& v, int dir);
// The boss, if it is on the map and alive.
const SThing* Boss(const SView& v);

} // namespace planner
