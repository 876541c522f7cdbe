// How the planner plays: a plain, sensible player (walk toward the goal, jump walls, pits and
// bullets, shoot what stands in front), the candidate moves the search tries on top of it, and the
// way a person turns intents into key presses.
#pragma once

#include <cstdint>

#include "tools/planner/Keys.h"
#include "tools/planner/View.h"

namespace planner {

// Where the player is headed on a map.
struct SGoal {
    enum Kind { RightEdge, Pit, Climb, Boss } kind = RightEdge;
    float pitX = 0; // Pit: stand over this x and drop; Climb: get as high as possible over it
};

// What the player means to do in a frame; turned into keys by CKeys.
struct SIntent {
    int move = 0; // -1, 0, +1
    bool jump = false;
    bool shoot = false;
};

// Turns intents into key states as a person presses them: a press holds the key for a few
// frames, and a key must be up before it can be pressed again (the game acts on the press).
class CKeys {
  public:
    std::uint8_t Next(const SIntent& intent) {
        std::uint8_t bits = 0;
        if (intent.move < 0) {
            bits |= kLeft;
        } else if (intent.move > 0) {
            bits |= kRight;
        }
        if (Step(jump_, intent.jump, 3, 1)) {
            bits |= kJump;
        }
        if (Step(shoot_, intent.shoot, 3, 3)) {
            bits |= kShoot;
        }
        return bits;
    }
    // Keeps count of keys pressed by someone else (a replayed script).
    void Observe(std::uint8_t bits) {
        Track(jump_, (bits & kJump) != 0);
        Track(shoot_, (bits & kShoot) != 0);
    }
    bool CanShoot() const { return shoot_.held == 0 && shoot_.up >= 3; }
    bool CanJump() const { return jump_.held == 0 && jump_.up >= 1; }

  private:
    struct SKey {
        int held = 0; // frames still to hold after this one
        int up = 100; // frames since release
    };
    static void Track(SKey& key, bool down) {
        key.held = 0;
        key.up = down ? 0 : key.up + 1;
    }
    static bool Step(SKey& key, bool want, int hold, int minUp) {
        if (key.held > 0) {
            --key.held;
            return true;
        }
        if (want && key.up >= minUp) {
            key.held = hold - 1;
            key.up = 0;
            return true;
        }
        ++key.up;
        return false;
    }
    SKey jump_;
    SKey shoot_;
};

// The policy: what a plain, sensible player does this frame.
SIntent Policy(const SView& v, const SGoal& goal);

// A candidate move for the next few frames: overrides of the policy.
struct SCandidate {
    int move;  // 2: the policy's
    int jump;  // 0 never, 1 at the first frame, 2 the policy's
    int shoot; // 0 never, 1 whenever possible, 2 the policy's
};

inline constexpr SCandidate kCandidates[] = {
    {2, 2, 2},  // the policy as it is
    {0, 2, 2},  // wait
    {2, 1, 2},  // jump now
    {-1, 2, 2}, // back off
    {-1, 1, 2}, // back off with a jump
    {1, 0, 1},  // walk on without jumping, firing
    {0, 1, 2},  // jump on the spot
    {1, 1, 1},  // jump forward, firing
};
constexpr int kCandidateCount = sizeof kCandidates / sizeof kCandidates[0];

// The intent of candidate `c` in the `frameInMove`th frame of its move: the policy's, with the
// candidate's overrides.
SIntent Apply(const SCandidate& c, const SView& v, const SGoal& goal, int frameInMove,
              const CKeys& keys);

} // namespace planner
