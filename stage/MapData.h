// One map: its blocks, enemy placements, width and four exits (left, right, top, bottom).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stage/Block.h"

class CMapData {
  public:
    struct SEdata {
        float x = 0.0f;
        float y = 0.0f;
        std::string name;
    };
    struct SNextMap {
        std::int32_t x = 0; // arrival centre, tiles
        std::int32_t y = 0;
        std::int32_t mapnum = 0;
    };

    // The map's terrain; the game state gets copies of them while the map is shown.
    std::vector<std::unique_ptr<CBlock>> blocks;
    std::vector<SEdata> edata;
    std::int32_t width = 0;
    std::vector<SNextMap> nextmap; // 0 left, 1 right, 2 top, 3 bottom
};

// The exits' edges, in nextmap's order, as messages name them.
inline constexpr const char* kExitEdges[4] = {"left", "right", "top", "bottom"};
