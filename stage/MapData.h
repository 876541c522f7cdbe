// One map: its blocks, enemy placements, width and four exits (left, right, top, bottom).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBlock;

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

    std::vector<CBlock*> blocks; // owned by this map for the whole run
    std::vector<SEdata> edata;
    std::int32_t width = 0;
    std::vector<SNextMap> nextmap; // 0 left, 1 right, 2 top, 3 bottom
};
