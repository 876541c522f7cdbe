// For tests and benches only: puts a scene straight into a state that playing would take long to
// reach (a phase at a given frame, a map shown, objects added to its list). The game never uses it.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/GameMain.h"

class SceneTestAccess {
  public:
    // The list itself, to add or take out objects (GameState::Add makes them the state's).
    static GameObjectList& Objects(CGameMain& scene) { return scene.state_.objects; }
    // The maps as read; a map swapped in here is shown by the next SetMap (the fuzz targets).
    static std::vector<CMapData>& Maps(CGameMain& scene) { return scene.maps_; }
    static void SetPhase(CGameMain& scene, std::int32_t phase, std::int32_t phaseFrames) {
        scene.state_.phase = phase;
        scene.state_.phaseFrames = phaseFrames;
    }
    // The number and width the scene takes for the shown map, without showing one.
    static void SetShownMap(CGameMain& scene, std::int32_t mapNumber, std::int32_t mapWidth) {
        scene.state_.mapNumber = mapNumber;
        scene.state_.mapWidth = mapWidth;
    }
};
