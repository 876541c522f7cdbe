/*
 * Works out from one view of the game what the player means to do in a frame, then bends it to a
 * candidate move. Policy picks a direction from the goal and adds jumps and shots; Apply starts
 * from that answer and replaces the parts the candidate overrides. Neither keeps state between
 * frames: whether an intent becomes a key press is settled by CKeys.
 */
#include "tools/planner/Policy.h"

#include <cmath>

namespace planner {

SIntent Policy(const SView& v, const SGoal& goal) {
    SIntent in;
    int dir = 1;
    if (goal.kind == SGoal::Pit || goal.kind == SGoal::Climb) {
        const float d = goal.pitX - v.px;
        dir = std::fabs(d) < 4 ? 0 : (d > 0 ? 1 : -1);
    } else if (goal.kind == SGoal::Boss) {
        const SThing* boss = Boss(v);
        dir = 0;
        if (boss != nullptr) {
            const float gap = boss->box.l - (v.px + 15);
            // NOLINTNEXTLINE(bugprone-branch-clone): two reasons to walk right, kept apart
            if (v.dir == 0) {
                dir = 1; // face the boss again
            } else if (gap < 120) {
                dir = -1;
            } else if (gap > 320) {
                dir = 1;
            }
        }
    }
    in.move = dir;
    const int facing = dir != 0 ? dir : (v.dir == 1 ? 1 : -1);
    if (!v.air && dir != 0) {
        const SBox ahead{v.px + (dir > 0 ? 15.0f : -21.0f), v.py - 20, 6, 40};
        if (SolidAt(v, ahead)) {
            in.jump = true;
        }
        const float footX = v.px + static_cast<float>(dir) * 26.0f;
        // On a pit map a gap is no reason to jump, or the player would hop over the pit.
        if (!GroundBelow(v, footX, v.py + 25) && goal.kind != SGoal::Pit) {
            in.jump = true;
        }
    }
    if (!v.air && (BulletComing(v, 14) || goal.kind == SGoal::Climb)) {
        in.jump = true;
    }
    if (TargetAhead(v, facing)) {
        in.shoot = true;
    }
    return in;
}

SIntent Apply(const SCandidate& c, const SView& v, const SGoal& goal, int frameInMove,
              const CKeys& keys) {
    SIntent in = Policy(v, goal);
    if (c.move != 2) {
        in.move = c.move;
        // Against the boss, walking right serves to turn the player; once he faces right, he holds
        // his ground.
        if (goal.kind == SGoal::Boss && c.move == 1 && v.dir == 1) {
            in.move = 0;
        }
    }
    if (c.jump == 0) {
        in.jump = false;
    } else if (c.jump == 1) {
        in.jump = frameInMove == 0 && keys.CanJump();
    }
    if (c.shoot == 0) {
        in.shoot = false;
    } else if (c.shoot == 1) {
        in.shoot = true;
    }
    return in;
}

} // namespace planner
