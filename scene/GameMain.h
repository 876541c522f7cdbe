// The game: its rules over a GameState, and what they need that never changes during a run (the
// maps, the enemy table, the pictures, the sounds and the status font). The logo, title, play,
// victory pause and ending are phases of the state.
//
// Tick(state, input, picture) runs one frame of the rules and touches no platform function: the
// sounds it wants, the random numbers it drew and its warnings collect in `state.events`, and the
// frame's picture, taken where the frame is shown (after the objects move, before the sweep, the
// map exits and the clock step), goes into `picture` when one is given. Any number of states can
// be run by one game (a twin, a ghost), each on its own; the one the player sees and hears is
// app/session/GameSession.h's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/Input.h"
#include "objects/AssetCatalogue.h"
#include "objects/DrawList.h"
#include "objects/GameState.h"
#include "objects/Sprite.h"
#include "stage/EnemyData.h"
#include "stage/MapData.h"

struct FrameSnapshot;

// What LoadAssets reads: every file, or only what the rules play on (the maps, the enemy table
// and the sounds' lengths), for a game that is never seen or heard (the judge of runs). Without
// the pictures and the font, the sprites keep their cells with no image behind them and nothing
// can be drawn; the frames play exactly as with everything.
enum class AssetScope { Everything, RulesOnly };

class CGameMain {
  public:
    CGameMain() = default;
    // The rules alone over these maps and enemy kinds, nothing read from the data folder: the
    // data checker plays its own maps this way.
    CGameMain(std::vector<CMapData> maps, EnemyDataTable enemyKinds);
    CGameMain(const CGameMain&) = delete;
    CGameMain& operator=(const CGameMain&) = delete;

    // Loads the files of the data folder `scope` asks for. A data error that stops the game before
    // play is left in FatalDataError() (one line naming the file and the problem); the caller
    // reports it.
    void LoadAssets(AssetScope scope = AssetScope::Everything);

    // ---- The rules, on any state -----------------------------------------------------------
    // A state as at the start of the game: the player at its start, the logo showing, no sound
    // started, random numbers from `seed`.
    GameState NewState(std::uint64_t seed) const;
    // One frame: counts `input`, then the rules (Rules).
    void Tick(GameState& state, const InputFrame& input, DrawList* picture) const;
    // One frame of the rules with the key counts as they stand.
    void Rules(GameState& state, DrawList* picture) const;
    // A new game: every track stops, the player and the clock start again on map 0.
    void Init(GameState& state) const;
    // Leaving a run (Quit on the page): as Init, then the title, past the logo.
    void BackToTitle(GameState& state) const;
    void SetMap(GameState& state, std::int32_t mapNumber, std::int32_t x, std::int32_t y) const;
    // Map `mapNumber` in play as SetMap shows it, with nobody on it: its blocks and fresh
    // enemies, and no player. Its frames move the enemies and their shots; nothing leaves by an
    // exit and the clock running out ends nothing.
    GameState EmptyMapState(std::int32_t mapNumber) const;
    void UpdateMusic(GameState& state) const;
    // The background and the objects as play shows them, the player too if `withPlayer`.
    void DrawPlayfield(const GameState& state, DrawList& out, bool withPlayer) const;
    void DrawStatus(const GameState& state, DrawList& out) const;
    // Copies what the tools may see of `state` into `out` (see scene/FrameSnapshot.h).
    void FillSnapshot(const GameState& state, FrameSnapshot& out) const;
    bool ShowingLogo(const GameState& state) const;

    // The whole state as bytes, and back. Restoring gives a state that goes on exactly as the
    // saved one would; bytes that are not a state of this game (or of another build's data) are
    // refused with a reason and leave `state` as it was.
    std::vector<unsigned char> SaveState(const GameState& state) const;
    bool RestoreState(const std::vector<unsigned char>& bytes, GameState& state,
                      std::string& error) const;

    const std::string& FatalDataError() const { return fatalDataError_; }
    const std::vector<CMapData>& Maps() const { return maps_; }
    const EnemyDataTable& EnemyKinds() const { return enemyKinds_; }
    // A screen image by its slot (assets::ScreenImage), -1 when it failed to load.
    ImageHandle ScreenImage(int slot) const {
        return slot >= 0 && slot < 4 ? screenImages_[slot] : ImageHandle();
    }
    // The platform's handle of a track (assets::SoundSlot), -1 when it failed to load.
    SoundHandle TrackHandle(int track) const {
        return track >= 0 && track < kTrackCount ? trackHandles_[static_cast<std::size_t>(track)]
                                                 : SoundHandle();
    }

  private:
    // Tests and fuzz targets swap the maps (scene/SceneTestAccess.h).
    friend class SceneTestAccess;

    CSprite* Keep(std::unique_ptr<CSprite> sprite);
    // A sprite of `picture`'s cells: its images when `withImages`, else none.
    CSprite* KeepSprite(const std::string& path, const assets::SPicture& picture, bool withImages);
    void Screens(GameState& state, DrawList* picture) const;
    // Takes every dead object out of the list and destroys it.
    void Sweep(GameState& state) const;
    // Whether exit `exitIndex` of the shown map leads to a map; warns once per exit if not.
    bool ExitLeadsSomewhere(GameState& state, std::size_t exitIndex) const;
    // Takes the player through the edge it has crossed, or holds it on a closed edge.
    void CheckExits(GameState& state) const;

    std::vector<CMapData> maps_;
    EnemyDataTable enemyKinds_;
    // Every sprite LoadAssets made; the objects and the art only point at them.
    std::vector<std::unique_ptr<CSprite>> sprites_;
    const CSprite* playerSprite_ = nullptr;
    GameArt art_;
    ImageHandle screenImages_[4];
    std::array<SoundHandle, kTrackCount> trackHandles_{};
    std::array<TrackClock, kTrackCount> trackLengths_{}; // loaded, rate and samples
    FontHandle statusFont_;
    std::string fatalDataError_;
};
