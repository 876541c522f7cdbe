// The game's one scene: owns the object list, the maps, the enemy table and the pictures, and runs
// the logo, title, play, victory pause and ending.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "objects/GameObject.h"
#include "objects/Sprite.h"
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
    // in FatalDataError() (one line naming the file and the problem); the caller reports it.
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
    // The player's shell leaving a run (Quit on the page): every sound stops and the title
    // shows, past the logo, as after a lost run.
    void BackToTitle();

    const std::string& FatalDataError() const { return fatalDataError_; }
    std::int32_t Phase() const { return phase_; }
    // The logo before the title screen is up.
    bool ShowingLogo() const;
    std::int32_t PhaseFrames() const { return phaseFrames_; }
    std::int32_t MapNumber() const { return mapNumber_; }
    std::int32_t MapWidth() const { return mapWidth_; }
    // The list the game logic walks: the player first, then the shown map's blocks, its enemies
    // and whatever they made. It owns none of them (see objects_).
    const GameObjectList& Objects() const { return objects_; }
    const std::vector<CMapData>& Maps() const { return maps_; }
    const EnemyDataTable& EnemyKinds() const { return enemyKinds_; }
    // A screen image by its slot (assets::ScreenImage), -1 when it failed to load.
    int ScreenImage(int slot) const { return slot >= 0 && slot < 4 ? screenImages_[slot] : -1; }

  private:
    // Tests put a scene into a given state directly (tests/scene/SceneTestAccess.h).
    friend class SceneTestAccess;

    CSprite* Keep(std::unique_ptr<CSprite> sprite);
    // Takes every dead object out of the list and destroys it.
    void Sweep();
    // Whether exit `exitIndex` of the shown map leads to a map; warns once per exit if not.
    bool ExitLeadsSomewhere(std::size_t exitIndex);
    // Takes the player through the edge it has crossed, or holds it on a closed edge.
    void CheckExits();

    // Everything in the list except the blocks, which their maps own, is the scene's: it is
    // destroyed when it leaves the list (the sweep, a new map) or with the scene.
    GameObjectList objects_;
    std::vector<CMapData> maps_;
    EnemyDataTable enemyKinds_;
    // Every sprite LoadAssets made; the objects and the shared globals only point at them.
    std::vector<std::unique_ptr<CSprite>> sprites_;
    std::int32_t phaseFrames_ = 0;
    std::int32_t mapWidth_ = 0;
    std::int32_t mapNumber_ = 0;
    std::int32_t phase_ = Title;
    int screenImages_[4] = {-1, -1, -1, -1};
    int statusFont_ = -1;
    std::string fatalDataError_;
    // Data warnings already given, so that each is given once: (map, exit index) for exits that
    // lead nowhere, and the maps whose unknown enemy names were named.
    std::set<std::pair<std::int32_t, std::size_t>> warnedExits_;
    std::set<std::int32_t> warnedMaps_;
};
