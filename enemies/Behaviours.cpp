/*
 * Turns an enemy's frame counter into its movement, animation and shots for one frame.
 * FindBehaviour picks the table row by name once; ApplyBehaviour then reads that row each frame
 * and writes direction, vx, vy and frame straight into the enemy, ahead of the gravity and
 * collision in CEnemy::Update. Bullets go to the enemy's GameState, so its state pointer must be
 * set before a shot can fire. The table is constant and shared by all enemies; whatever repeats is
 * worked out from the counter alone.
 */
#include "enemies/Behaviours.h"

#include "enemies/Enemy.h"
#include "objects/Bullet.h"
#include "objects/GameState.h"

namespace {

constexpr SSpeedStep::Compare kGt = SSpeedStep::Greater;
constexpr SSpeedStep::Compare kLt = SSpeedStep::Less;
constexpr SShot kNoShot = {0, 0, 0, 0, false};

// clang-format off
// Columns: name, direction set first (-1 none), speed kind, speed period, speed steps, step count,
// otherwise, lifts against gravity, jumps, jump count, frame cycle, shot, shot triggers, trigger
// count. The order of the rows is the order in which names are compared.
const SBehaviour kBehaviours[kBehaviourCount] = {
    {"test", -1, SpeedKind::Constant, 1, {}, 0, -1.0f,
     false, {}, 0, true, kNoShot, {}, 0},
    {"teki1", -1, SpeedKind::Periodic, 180, {{kLt, 90, -1.0f}}, 1, 1.0f,
     false, {}, 0, true, kNoShot, {}, 0},
    {"teki1-2", -1, SpeedKind::Periodic, 160, {{kGt, 80, -3.0f}}, 1, 3.0f,
     false, {}, 0, true, kNoShot, {}, 0},
    {"teki2", -1, SpeedKind::Periodic, 300, {{kGt, 150, -0.5f}}, 1, 0.5f,
     false, {}, 0, true, {5, 8, 1, 1, true}, {{150, 80}}, 1},
    {"teki2-2", -1, SpeedKind::Periodic, 400, {{kGt, 200, 3.0f}}, 1, -3.0f,
     false, {}, 0, true, {4, 8, 3, 1, true}, {{80, 0}}, 1},
    {"teki2-shot", 0, SpeedKind::NotSet, 1, {}, 0, 0.0f,
     false, {}, 0, false, {4, 8, 3, 1, true}, {{100, 90}}, 1},
    {"teki2-shotright", 1, SpeedKind::NotSet, 1, {}, 0, 0.0f,
     false, {}, 0, false, {4, 8, 3, 1, true}, {{100, 90}}, 1},
    {"teki3", -1, SpeedKind::Periodic, 300, {{kGt, 160, -3.0f}, {kLt, 140, 3.0f}}, 2, 0.0f,
     false, {{{100, 0}, -5.0f}}, 1, true, kNoShot, {}, 0},
    {"teki3-j", -1, SpeedKind::NotSet, 1, {}, 0, 0.0f,
     false, {{{60, 20}, -9.0f}, {{400, 387}, -9.0f}, {{100, 77}, -5.0f}}, 3, true, kNoShot, {}, 0},
    {"teki4", -1, SpeedKind::Periodic, 300, {{kGt, 150, 5.0f}}, 1, -5.0f,
     false, {}, 0, true, kNoShot, {}, 0},
    {"teki4-j", 1, SpeedKind::NotSet, 1, {}, 0, 0.0f,
     false, {{{60, 5}, -4.0f}, {{39, 5}, -4.0f}}, 2, true,
     {4, 8, 3, 1, false}, {{120, 40}, {500, 400}, {900, 870}}, 3},
    {"teki4-jleft", 0, SpeedKind::NotSet, 1, {}, 0, 0.0f,
     false, {{{60, 0}, -4.0f}, {{39, 0}, -4.0f}}, 2, true,
     {4, 8, 3, 1, false}, {{120, 32}, {500, 390}, {900, 840}}, 3},
    {"teki5", -1, SpeedKind::Periodic, 600, {{kGt, 100, -1.0f}}, 1, 5.0f,
     true, {}, 0, true, kNoShot, {}, 0},
    {"teki5-left", -1, SpeedKind::Periodic, 600, {{kGt, 100, 1.0f}}, 1, -5.0f,
     true, {}, 0, true, kNoShot, {}, 0},
    {"teki6", -1, SpeedKind::Periodic, 600, {{kGt, 300, 1.0f}, {kGt, 100, -3.0f}}, 2, 3.0f,
     false, {}, 0, true, kNoShot, {}, 0},
    {"teki7", -1, SpeedKind::Periodic, 600, {{kGt, 300, -2.0f}, {kGt, 200, 1.0f}}, 2, 3.0f,
     false, {{{200, 0}, -9.0f}}, 1, true, {10, 8, 3, 1, true}, {{300, 150}}, 1},
    {"teki7-j", -1, SpeedKind::NotSet, 1, {}, 0, 0.0f,
     false, {{{100, 75}, -7.7f}, {{1000, 789}, -7.7f}, {{400, 200}, -6.0f}}, 3, true,
     {10, 8, 3, 5, true}, {{500, 90}}, 1},
    {"teki8", -1, SpeedKind::Periodic, 300, {{kGt, 150, -3.0f}}, 1, 3.0f,
     false, {}, 0, true, {4, 8, 3, 1, true}, {{50, 30}}, 1},
    {"boss", -1, SpeedKind::BossPhase, 1, {}, 0, 0.0f,
     false, {{{95, 73}, -8.0f}}, 1, false,
     {4, 30, 5, 1, true}, {{180, 92}, {154, 43}, {400, 357}, {735, 604}}, 4},
};
// clang-format on

// The boss walks right slowly with two fast runs to the left; from 5200 on nothing sets vx.
struct SBossPhase {
    std::int32_t until; // the phase covers counters below this
    float vx;
};
// Must stay in rising order of until, as the first phase above the counter wins. At 1799 the speed
// is 0.5; 1800 is no longer below 1800, so the second phase gives -2.0 up to 2199.
constexpr SBossPhase kBossPhases[] = {
    {1800, 0.5f}, {2200, -2.0f}, {4000, 0.5f}, {4400, -2.0f}, {5200, 0.5f},
};

// The period must not be 0, and the remainder must lie below it or the trigger stays silent. {150,
// 80} fires at 80, 230, 380; a remainder of 0 fires on the very first frame too.
bool Fires(const SPeriodicTrigger& trigger, std::int32_t counter) {
    return counter % trigger.period == trigger.remainder;
}

void Shoot(const SShot& shot, CEnemy& enemy) {
    // x is the centre of the box. With x 100 and width 32 this gives 84 for direction 0 and 116
    // for direction 1.
    const float bulletX = shot.fromFront ? enemy.x - enemy.width / 2.0f +
                                               static_cast<float>(enemy.direction) * enemy.width
                                         : enemy.x;
    // Maps direction 0 or 1 to a sign: with speed 4, 0 - 4 = -4 and 8 - 4 = 4.
    const float bulletVx = static_cast<float>(
        static_cast<double>(enemy.direction * 2 * shot.speed) - static_cast<double>(shot.speed));
    const float size = static_cast<float>(shot.size);
    enemy.state->Add(std::make_unique<CBullet>(*enemy.state, bulletX, enemy.y, bulletVx, 0.0f, size,
                                               size, shot.owner, shot.power));
}

} // namespace

const SBehaviour* BehaviourTable() {
    return kBehaviours;
}

// The result points into the constant table, so an enemy can keep it for life and its clones share
// it.
const SBehaviour* FindBehaviour(const std::string& name) {
    for (const SBehaviour& behaviour : kBehaviours) {
        if (name == behaviour.name) {
            return &behaviour;
        }
    }
    // An enemy without a row still falls and collides: Update just skips the behaviour.
    return nullptr;
}

// vx is written only when the result is true.
bool BossPhaseSpeed(std::int32_t counter, float& vx) {
    for (const SBossPhase& phase : kBossPhases) {
        if (counter < phase.until) {
            vx = phase.vx;
            return true;
        }
    }
    return false;
}

// Update raises the counter at its end, so the first call sees 0.
void ApplyBehaviour(const SBehaviour& behaviour, CEnemy& enemy) {
    const std::int32_t c = enemy.counter;

    // Needed every frame, before the shot: Update sets direction back to 0 whenever vx is not
    // positive, so a standing "teki2-shotright" would otherwise fire to the left.
    if (behaviour.setDirection >= 0) {
        enemy.direction = behaviour.setDirection;
    }

    switch (behaviour.speedKind) {
    case SpeedKind::NotSet:
        break;
    case SpeedKind::Constant:
        enemy.vx = behaviour.otherwise;
        break;
    case SpeedKind::Periodic: {
        const std::int32_t r = c % behaviour.speedPeriod;
        float vx = behaviour.otherwise;
        // The first match wins, so the order of steps matters. For "teki6" a remainder of 350
        // gives 1.0, 200 gives -3.0 and 100 gives the 3.0 of otherwise; with the steps swapped,
        // 1.0 could not be reached.
        for (std::int32_t i = 0; i < behaviour.stepCount; ++i) {
            const SSpeedStep& step = behaviour.steps[i];
            const bool match =
                step.compare == SSpeedStep::Greater ? r > step.threshold : r < step.threshold;
            if (match) {
                vx = step.value;
                break;
            }
        }
        enemy.vx = vx;
        break;
    }
    case SpeedKind::BossPhase:
        // The result can be ignored: past the last phase vx simply keeps its value.
        BossPhaseSpeed(c, enemy.vx);
        break;
    }

    if (behaviour.liftsAgainstGravity) {
        enemy.vy = static_cast<float>(static_cast<double>(enemy.vy) - 0.3);
    }
    // Runs after the lift, so a jump replaces it. Negative speeds go up, as y grows downwards. If
    // two rules fire together, the later one stands.
    for (std::int32_t i = 0; i < behaviour.jumpCount; ++i) {
        if (Fires(behaviour.jumps[i].when, c)) {
            enemy.vy = behaviour.jumps[i].speed;
        }
    }

    if (behaviour.frameCycle) {
        // Gives 0 to 3, each for 15 counts: 0 to 14 is 0, 45 to 59 is 3.
        enemy.frame = (c % 60) / 15;
    }

    for (std::int32_t i = 0; i < behaviour.shotTriggerCount; ++i) {
        if (Fires(behaviour.shotWhen[i], c)) {
            Shoot(behaviour.shot, enemy);
            // At counter 400 both {120, 40} and {500, 400} of "teki4-j" fire, yet one bullet
            // leaves.
            break;
        }
    }
}
