// The nineteen named enemy behaviours. Most of them share one shape (a speed picked from the
// frame counter's remainder, jumps and shots at fixed remainders, the animation cycle), so they
// are rows of a table; the boss's speed phases and the level flight of "teki5" are the parts
// that need code of their own.
#pragma once

#include <cstdint>
#include <string>

class CEnemy;

// Fires when counter mod period == remainder.
struct SPeriodicTrigger {
    std::int32_t period;
    std::int32_t remainder;
};

// One step of a speed rule: when (counter mod period) compares to threshold as written, vx = value.
struct SSpeedStep {
    enum Compare : std::int8_t { Greater, Less };
    Compare compare;
    std::int32_t threshold;
    float value;
};

enum class SpeedKind : std::int8_t {
    NotSet,   // vx is never written: it stays as construction or the last collision left it
    Constant, // vx = otherwise, every frame
    Periodic, // the first matching step, else otherwise
    BossPhase // by the frame counter itself, see BossPhaseSpeed
};

struct SJumpRule {
    SPeriodicTrigger when;
    float speed; // vy is set to this, not added
};

struct SShot {
    std::int32_t speed; // S: vx is -S facing left, +S facing right
    std::int32_t size;  // D: width and height of the bullet
    std::int32_t power; // P
    std::int32_t owner; // 1 hurts the player; any other enemy owner hurts nobody
    bool fromFront;     // from the facing edge, else from the centre
};

constexpr int kMaxSpeedSteps = 2;
constexpr int kMaxJumps = 3;
constexpr int kMaxShotTriggers = 4;

struct SBehaviour {
    const char* name;
    std::int32_t setDirection; // -1 leaves the direction alone; 0 or 1 is set first, every frame
    SpeedKind speedKind;
    std::int32_t speedPeriod;
    SSpeedStep steps[kMaxSpeedSteps];
    std::int32_t stepCount;
    float otherwise;
    bool liftsAgainstGravity; // vy -= 0.3 every frame, cancelling the gravity that follows
    SJumpRule jumps[kMaxJumps];
    std::int32_t jumpCount;
    bool frameCycle; // frame = (counter mod 60) / 15
    SShot shot;
    SPeriodicTrigger shotWhen[kMaxShotTriggers]; // one shot when any of them fires
    std::int32_t shotTriggerCount;
};

constexpr int kBehaviourCount = 19;

// The behaviours in the order in which an enemy's name is compared with them.
const SBehaviour* BehaviourTable();

// The behaviour whose name equals name as a whole, case-sensitive string, or nullptr.
const SBehaviour* FindBehaviour(const std::string& name);

// The boss's horizontal speed at a frame counter; false from 5200 on, where vx is not set.
bool BossPhaseSpeed(std::int32_t counter, float& vx);

// Step 1 of an enemy's frame: its behaviour's rules for this counter; may append bullets.
void ApplyBehaviour(const SBehaviour& behaviour, CEnemy& enemy);
