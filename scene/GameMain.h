// The game's one scene: owns the object list, the maps and the enemy table, and runs the logo,
// title, play, victory pause and ending.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/GameObject.h"
#include "scene/GameScene.h"
#include "stage/EnemyData.h"
#include "stage/MapData.h"

struct FrameSnapshot;

class CGameMain : public CGameScene {
  public:
    enum PhaseCode : std::int32_t { Title = 0, Play = 1, Ending = 2, VictoryPause = 3 };

    CGameMain() = default;
    ~CGameMain() override;
    CGameMain(const CGameMain&) = delete;
    CGameMain& operator=(const CGameMain&) = delete;

    // Loads every file of the data folder. A data error that stops the game before play is left
    // in FatalDataError (one line naming the file and the problem); the caller reports it.
    void LoadAssets();
    void Init() override;
    void Update() override;
    void SetMap(std::int32_t mapNumber, std::int32_t x, std::int32_t y);
    void UpdateMusic();
    void DrawStatus();
    // The background and the objects as play shows them, the player too if `withPlayer`.
    void DrawPlayfield(bool withPlayer);
    // Copies what the tools may see of the scene into `out` (see scene/FrameSnapshot.h).
    void FillSnapshot(FrameSnapshot& out) const;

    GameObjectList ObjectList;
    std::vector<CMapData> MapDataList;
    EnemyDataTable EnemyDataList;
    std::int32_t PhaseFrames = 0;
    std::int32_t MapWidth = 0;
    std::int32_t MapNumber = 0;
    std::int32_t Phase = Title;
    int ImageHandles[4] = {-1, -1, -1, -1};
    int FontHandles[1] = {-1};

    std::string FatalDataError;
};
