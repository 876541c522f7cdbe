// Everything the game's rules read or write between two frames, as one value: the objects (the
// state owns them), the phase and its clock, the shown map, the play time, the view's scroll, the
// key counts, the random generator and the game's view of its music. Whoever runs the game owns
// one; copying it copies the game, and a copy goes on exactly as the original would.
//
// The rules touch no platform function. What they want heard, the random numbers they drew, the
// warnings they give and what happened in play collect in `events` during a frame, for the runner
// to pass on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "input/Input.h"
#include "objects/FieldTable.h"
#include "objects/GameObject.h"
#include "objects/GamePhase.h"
#include "objects/GameRandom.h"

class CSprite;

// The pictures objects are drawn with, shared by every copy of a state (the scene owns them).
struct GameArt {
    const CSprite* player = nullptr;
    const CSprite* block = nullptr;
    const CSprite* effect = nullptr;
    std::vector<const CSprite*> items;   // aitem1..4
    std::vector<const CSprite*> bullets; // tama1..6; entry 0 for enemy shots
};

// The game's tracks: 0 stage music, 1 hurry-up music, 2 title music, 3 ending music, 4 game-over
// tune (assets::SoundSlot).
constexpr int kTrackCount = 5;

// The game's view of one track. A track plays from the frame it was started in for its length
// (samples / rate seconds) on the game's own frame clock, whatever the audio device does: started
// in frame F it plays in frame G while (G - F) < samples / rate * 60; looped, until stopped.
struct TrackClock {
    bool loaded = false; // a track that failed to load reads as -1, "not a sound"
    std::uint32_t rate = 0;
    std::uint64_t samples = 0;
    bool started = false;
    bool looped = false;
    std::uint64_t startFrame = 0;
};

// What happened in play that a player sees or hears: the shell's effects and flashes are played
// from these. Each names the object it happened to by its place in the state's list at that moment
// (0 is the player; -1 none): the list the frame began with, then what the frame appended, less
// what a Removed before it took out.
enum class Happening : std::uint8_t {
    Shot,      // the hero fired; the new shot
    EnemyHit,  // a shot hit an enemy and left it standing; the enemy
    EnemyDown, // a shot brought an enemy down; the enemy
    BossHit,   // the same for the boss
    BossDown,
    Hurt,      // the hero lost hit points and stands
    Died,      // the hero fell
    TimeUp,    // the clock ran out (the hero fell with it unless already down)
    Pickup,    // the hero took an item; the item
    MapChange, // the hero went through an exit onto a map
    MapShown,  // a map's objects were put in place (a new game too): every place before it is void
    Removed,   // the sweep took the object out; the places after it move up by one
    HurryUp,   // the hurry-up music began
};

// What a frame asked of the world outside the rules, in order.
struct GameEvents {
    struct Sound {
        int track;
        bool start; // false: stop
        int mode;   // kPlayOnce or kPlayLoop when starting
    };
    struct Roll {
        int max;
        int result;
    };
    struct Happened {
        Happening what;
        std::int32_t place;
    };
    std::vector<Sound> sounds;
    std::vector<Roll> rolls;
    std::vector<std::string> warnings;
    std::vector<Happened> happened;

    void Clear() {
        sounds.clear();
        rolls.clear();
        warnings.clear();
        happened.clear();
    }
    bool Empty() const {
        return sounds.empty() && rolls.empty() && warnings.empty() && happened.empty();
    }
};

class GameState {
  public:
    GameState() = default;
    ~GameState() = default;
    // Copies every object; the copies belong to the new state.
    GameState(const GameState& other);
    GameState& operator=(const GameState& other);
    GameState(GameState&& other) noexcept;
    GameState& operator=(GameState&& other) noexcept;

    // Appends `object` to the list; the state owns it from now on. Returns it.
    CGMainObject* Add(std::unique_ptr<CGMainObject> object);
    // The player heads the list once the game has one; null before.
    CGMainObject* Player() const { return objects.empty() ? nullptr : objects.front().get(); }

    // A random number on 0..max, told to the runner.
    int Random(int max);
    void StartTrack(int track, int mode);
    void StopTrack(int track);
    // 1 playing, 0 not, -1 a track that did not load (or no track by that number).
    int TrackPlaying(int track) const;
    void Warn(std::string line) { events.warnings.push_back(std::move(line)); }
    // Out of line: the loops that seldom call it stay as lean as they were.
    void Happen(Happening what, std::int32_t place = -1);
    // Where `object` stands in the list now; -1 when it is in none. A walk of the list, for what
    // happens seldom.
    std::int32_t PlaceOf(const CGMainObject& object) const;

    // The plain values below have their rows in the tables after the class, which copy, save,
    // restore and show them.
    GameObjectList objects;
    GamePhase phase = GamePhase::Title;
    std::int32_t phaseFrames = 0;
    std::int32_t mapNumber = 0;
    std::int32_t mapWidth = 0;
    std::int32_t timeCount = 0;  // play time left in frames; -1 once it has run out
    std::int32_t scrollX = 0;    // the view's left edge in map pixels; written only by the player
    std::int32_t stageWidth = 0; // width of the shown map in pixels
    InputCounts input;
    GameRandom random;
    std::array<TrackClock, kTrackCount> tracks{};
    std::uint64_t clock = 0; // frames the game has run
    // Data warnings already given, so that each is given once: (map, exit index) for exits that
    // lead nowhere, and the maps whose unknown enemy names were named.
    std::set<std::pair<std::int32_t, std::size_t>> warnedExits;
    std::set<std::int32_t> warnedMaps;

    const GameArt* art = nullptr; // shared by every copy
    GameEvents events;            // empty between frames once the runner has taken them

  private:
    // Every value of the tables below, and the art.
    void CopyValues(const GameState& other);
};

// The state's plain values, each once, in the order a saved state holds them: these, each track's
// clock, then the game's clock. The state's copy, the saved bytes (scene/StateBytes.cpp) and the
// frame snapshot (scene/FrameSnapshot.cpp) walk them; the objects, the warning sets, the art and
// the events are the only members without a row.
inline constexpr auto kStateFields = fields::Table(
    VELK_SHOWN(phase, Phase), VELK_SHOWN(phaseFrames, FrameCount), VELK_SHOWN(mapNumber, MapNumber),
    VELK_SHOWN(mapWidth, ShownMapWidth), VELK_SHOWN(timeCount, TimeLeft),
    VELK_SHOWN(scrollX, Scroll), VELK_KEPT(stageWidth, ShownMapWidth),
    VELK_SHOWN(input.keys, FrameCount), VELK_SHOWN(input.pad, FrameCount),
    VELK_SHOWN(input.counts, FrameCount), VELK_KEPT(random.words, AnyWord));
inline constexpr auto kTrackFields = fields::Table(
    VELK_KEPT(loaded, TrackLoaded), VELK_KEPT(rate, TrackRate), VELK_KEPT(samples, TrackSamples),
    VELK_KEPT(started, TrackFlag), VELK_KEPT(looped, TrackFlag), VELK_KEPT(startFrame, TrackStart));
inline constexpr auto kClockFields = fields::Table(VELK_KEPT(clock, Clock));
