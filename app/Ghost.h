// The ghost of the best run: a second game beside the player's, on the same rules, played with
// the best run's keys and seed. It never touches the player's game: it has a state of its own,
// its sounds and random numbers go nowhere, and it is only drawn over the player's frame.
//
// A best run file may hold several attempts (a game over goes back to the title in the same
// file); the ghost plays the one that made the best time. Finding it means playing the file
// through once, which Prepare does a slice at a time while the title shows. From the player's
// first frame of play the ghost is at its own first frame of play, and from then on both go one
// frame per frame.
#pragma once

#include <cstdint>
#include <string>

#include "app/RunTally.h"
#include "input/InputScript.h"
#include "objects/GameState.h"
#include "scene/FrameSnapshot.h"
#include "shell/Records.h"

class CGameMain;

class Ghost {
  public:
    // Where the ghost is in its run: a value, so practice can save and load it with the game.
    struct Position {
        bool running = false;
        GameState state;
        std::int64_t frame = 0; // the next frame of the run to play
        FrameSnapshot snapshot; // after its last frame
    };

    // Takes a best run (the text of its file). False, with the reason, when it is no run; then
    // there is no ghost.
    bool Load(const std::string& runText, std::string& problem);
    // No ghost any more.
    void Clear();
    bool Loaded() const { return loaded_; }

    // Plays at most `frames` more frames of the run looking for its best attempt. True once it
    // is known (and then Start can begin at once); false while it is still looking, or when the
    // run never finishes (then there is no ghost: Usable() is false).
    bool Prepare(const CGameMain& game, int frames);
    // The run has been looked through and has an attempt to show.
    bool Usable() const { return loaded_ && scanned_ && haveBest_; }

    // The player's game is in its first frame of play: the ghost starts its attempt and plays
    // its first frame of play too (finishing the look through the run first if it must).
    void Start(const CGameMain& game);
    // The player's game ran another frame: so does the ghost.
    void Step(const CGameMain& game);
    // The player's run is over (back to the title, a restart): the ghost goes.
    void Stop() { position_.running = false; }
    bool Running() const { return position_.running; }
    // The ghost after its last frame; meaningful while Running.
    const FrameSnapshot& Snapshot() const { return position_.snapshot; }
    // Frames the attempt has played since its first frame of play.
    std::int64_t PlayedFrames() const { return position_.frame - bestFrame_; }

    const Position& Save() const { return position_; }
    void Restore(const Position& position) { position_ = position; }

  private:
    void Tick(const CGameMain& game, GameState& state, std::int64_t frame) const;

    bool loaded_ = false;
    InputScript run_;
    std::uint64_t seed_ = 1;

    // The look through the run: where it has got to, and the best attempt found so far (the
    // state just before that attempt's first frame of play, and that frame's number).
    bool scanning_ = false;
    bool scanned_ = false;
    GameState scan_;
    std::int64_t scanFrame_ = 0;
    FrameSnapshot scanSnapshot_;
    RunTally scanTally_;
    GameState attemptStart_; // the state before the scan's current attempt began
    std::int64_t attemptFrame_ = 0;
    shell::Records scanBest_; // the attempts' best finish, as the records would keep it
    bool haveBest_ = false;
    GameState bestStart_;
    std::int64_t bestFrame_ = 0;

    Position position_;
};
