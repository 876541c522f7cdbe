// For tests, benches and fuzz targets only: the maps as read, so that a map swapped in here is
// shown by the next SetMap. The game never uses it; states are put into any phase or map directly,
// as GameState is a plain value.
#pragma once

#include <vector>

#include "scene/GameMain.h"

class SceneTestAccess {
  public:
    static std::vector<CMapData>& Maps(CGameMain& scene) { return scene.maps_; }
};
