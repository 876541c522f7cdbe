// What the first frame on a map asks of the machine, against what fits in one 60th of a second.
// The game warns about a map beyond it when it loads the map; the data checker reports it.
#pragma once

#include <cstdint>
#include <string>

#include "stage/MapData.h"

struct SFrameCost {
    // Pictures drawn: the background's 64-pixel squares across the map, each block's rectangle
    // and one image per tile (drawn whether on the screen or not), one per enemy.
    std::int64_t draws = 0;
    // Box tests: the player and every enemy test their box against every object in the list.
    std::int64_t boxTests = 0;
};

// Measured with the replay tool on the offscreen host (software drawing) on a busy two-core
// machine: 10500 pictures drawn on the screen took 45 ms a frame, 500 enemies (250000 box tests)
// 6 ms. The shipped maps draw at most 408 pictures and make at most 102 box tests a frame.
constexpr std::int64_t kMaxFrameDraws = 4000;
constexpr std::int64_t kMaxFrameBoxTests = 250000;

SFrameCost FirstFrameCost(const CMapData& map);

// "" when the map's first frame fits; else one line naming `path` and what is over.
std::string FrameCostProblem(const std::string& path, const CMapData& map);
