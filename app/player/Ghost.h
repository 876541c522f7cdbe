// The ghost of the best run: a second game beside the player's, on the same rules, played with
// the best run's keys and seed. It never touches the player's game: it has a state of its own,
// its sounds and random numbers go nowhere, and it is only drawn over the player's frame.
//
// A best run file may hold several attempts (a game over goes back to the title in the same
// file); the ghost plays the one that made the best time. Finding it means playing the file
// through (up to the same frame cap the judge keeps), and that is done in slices of a few
// milliseconds a frame, on the title and in play alike: a long or hostile file never holds up a
// frame. The ghost follows the player's run from its first frame of play, and is shown once the
// look through the file is done and it has caught up with the player, frame for frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/runs/RunPlayer.h"
#include "input/InputScript.h"
#include "objects/GameState.h"
#include "scene/FrameSnapshot.h"

class GameSession;

class Ghost {
  public:
    // Where the ghost is in its run: a value, so practice can save and load it with the game.
    struct Position {
        bool running = false;    // following the player's run
        bool placed = false;     // at its attempt (the look through the run is done)
        GameState state;         // once placed
        std::int64_t frame = 0;  // the next frame of the run to play
        std::int64_t played = 0; // frames of its attempt played
        std::int64_t wanted = 0; // frames the player's run has played since its first of play
        FrameSnapshot snapshot;  // after its last frame, once caught up
    };

    Ghost() = default;
    Ghost(const Ghost&) = delete;
    Ghost& operator=(const Ghost&) = delete;

    // Takes a best run (the text of its file), recorded by the game's version `version` (a run of
    // a newer version is refused). False, with the reason, when it is no run; then there is no
    // ghost.
    bool Load(const std::string& runText, const std::string& version, std::string& problem);
    // No ghost any more.
    void Clear();
    bool Loaded() const { return loaded_; }

    // Goes on with the work the ghost has: the look through the run, then catching up with the
    // player's run, on the session's rules. Stops once `deadline` has passed or `maxFrames`
    // frames have been played.
    void Work(const GameSession& session, std::chrono::steady_clock::time_point deadline,
              std::int64_t maxFrames);
    // The run has been looked through (to its end or the cap).
    bool Searched() const { return search_ != nullptr && search_->Over(); }
    // The run has been looked through and has an attempt to show.
    bool Usable() const { return loaded_ && Searched() && search_->BestAttempt() > 0; }

    // The player's game is in its first frame of play: the ghost follows from its own first
    // frame of play.
    void Start();
    // The player's run went on by a frame: so does the ghost.
    void Step();
    // The player's run is over (back to the title, a restart): the ghost goes.
    void Stop() { position_ = Position(); }
    bool Running() const { return position_.running; }
    // Running and caught up with the player: Snapshot is the frame to show.
    bool Showing() const {
        return position_.running && position_.placed && position_.played == position_.wanted;
    }
    // The ghost after its last frame; meaningful while Showing.
    const FrameSnapshot& Snapshot() const { return position_.snapshot; }
    // Frames the attempt has played since its first frame of play.
    std::int64_t PlayedFrames() const { return position_.played; }

    const Position& Save() const { return position_; }
    void Restore(const Position& position) { position_ = position; }

  private:
    bool loaded_ = false;
    InputScript run_;
    std::uint64_t seed_ = 1;
    std::unique_ptr<RunPlayer> search_; // plays run_, so the ghost stays where it is
    Position position_;
};
