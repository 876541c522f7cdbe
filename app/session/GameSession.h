// A running game: the rules and data, loaded once (a const CGameMain), and the one state that is
// played, seen and heard. The session owns that state, the last frame's picture and events, and
// its snapshot; it passes the sounds on to the platform and the random numbers and warnings on to
// the observer and the log (PassGameEvents). Whatever runs around the frame
// (app/session/FrameFeature.h) reads it and changes it only by the commands below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/Input.h"
#include "objects/DrawList.h"
#include "objects/GameState.h"
#include "scene/FrameSnapshot.h"
#include "scene/GameMain.h"

// Loads the data folder's files into a game (every file, or those the rules alone need): null,
// with the problem (one line naming the file), when bad data stops the game before play.
std::unique_ptr<const CGameMain> LoadRules(std::string& problem,
                                           AssetScope scope = AssetScope::Everything);

// What a frame (or a command) asked of the world outside the rules, passed on: the sounds started
// or stopped on the platform, the random numbers told to the observer, the warnings logged.
void PassGameEvents(const CGameMain& game, const GameEvents& events);

class GameSession {
  public:
    // A state at the logo with the random numbers of `seed`, every track stopped.
    GameSession(std::unique_ptr<const CGameMain> game, std::uint64_t seed);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Whether a frame keeps its picture and shows it (headless runs that nobody looks at do
    // not), and whether it fills the snapshot (someone reads it): drawing, no snapshot at first.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    void SetSnapshots(bool snapshots) { snapshots_ = snapshots; }

    // The rules, for states of one's own (a ghost, a twin, a rewind).
    const CGameMain& Game() const { return *game_; }
    const GameState& State() const { return state_; }
    bool ShowingLogo() const;

    // One frame of the rules on the state with `input`; its events are passed on, its picture
    // shown when drawing and its snapshot filled when asked.
    void Frame(const InputFrame& input);
    const FrameSnapshot& Snapshot() const { return snapshot_; }
    // What the state last asked for, as passed on: the last frame's, or a later command's.
    const GameEvents& Events() const { return events_; }
    const DrawList& Picture() const { return picture_; }
    // Every input the state went through in the last frame, in order: those a command recorded
    // before it (ReplaceState with inputs), then the frame's own.
    const std::vector<InputFrame>& FrameInputs() const { return frameInputs_; }

    // ---- Commands, between frames ----------------------------------------------------------
    // `state` in place of the session's (a practice load). The tracks it says play are started
    // where its clock has them and the others stopped, unless its music is the session's already
    // (the same tracks on the same clock). What its own frames asked for is not passed on.
    void ReplaceState(const GameState& state);
    // The same for a state played on from the session's by `inputs` away from the loop (a reset
    // that runs the logo and title frames at once): the inputs come first in the next frame's
    // FrameInputs, so that a run recorded from those replays to the same state.
    void ReplaceState(const GameState& state, const std::vector<InputFrame>& inputs);
    // A new game as at a start: a fresh state with the random numbers of `seed`; nothing of the
    // last one's sounds or key counts carries over.
    void Restart(std::uint64_t seed);
    // Leaving a run: a new game at the title, past the logo.
    void BackToTitle();

  private:
    // The state's events passed on, and kept as the session's.
    void PassEvents();
    // Every track stopped on the platform; those the state says play started where its clock is.
    void ResyncMusic() const;

    std::unique_ptr<const CGameMain> game_;
    GameState state_;
    DrawList picture_;
    GameEvents events_;
    FrameSnapshot snapshot_;
    std::vector<InputFrame> recorded_; // for the next frame's FrameInputs
    std::vector<InputFrame> frameInputs_;
    bool drawing_ = true;
    bool snapshots_ = false;
};
