// The search: plays the game on the offscreen host along a route of maps and keeps the best of a
// few candidate moves every few frames. The running game is forked once per candidate; each child
// plays its move and then the policy for a while, and the parent keeps the move whose child came
// out best (furthest along, least hurt, alive). The game is deterministic for a seed, so the
// recorded keys replay to the same run.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/planner/Policy.h"
#include "tools/planner/Script.h"

class InputScript;

namespace planner {

// Where the run goes: the maps in order, and on each the goal (the right edge unless the map is
// the boss's arena, has a pit to drop into or a place to climb out of the top from).
struct SRoute {
    std::vector<int> maps;
    std::vector<std::pair<int, float>> pits;   // map, x in pixels
    std::vector<std::pair<int, float>> climbs; // map, x in pixels
    int bossMap = -1;

    SGoal Goal(int map) const;
    // The map after `map` on the route, or -1.
    int NextMap(int map) const;
};

struct SPlan {
    int exitCode = 0;               // RunGame's
    std::vector<std::uint8_t> keys; // KeyBits, one a frame from frame 0
    std::vector<SNote> notes;       // each change of phase or map
    bool finished = false;          // back on the title after the ending
    int bossDownFrame = -1;
    int bossDownTime = 0;
    int decisions = 0; // look-aheads made
};

// Plays the run: `prefix` (if given) first as it is, then the planner's own moves, until the run
// is back on the title after the ending, the player dies, or 30000 frames have gone. The script
// so far is written to `savePath` (if not empty) at every change of map and every 300 frames.
SPlan Plan(const SRoute& route, const InputScript* prefix, std::uint64_t seed,
           const std::string& savePath);

} // namespace planner
