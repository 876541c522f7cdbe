// Playing a recorded run on the game's rules alone: frame by frame from a fresh state with the
// run's seed and keys, nothing drawn or heard, its attempts tallied as the records would keep
// them. The judge (velkaronde-replay --verify) plays a run to its end this way, and the ghost looks
// through the best run for its best attempt, a slice at a time.
//
// A run is played at most to a frame cap however many frames its lines stand for: a file of a few
// bytes can ask for years of frames, and nobody is kept waiting for them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "app/runs/RunTally.h"
#include "input/Input.h"
#include "input/InputScript.h"
#include "objects/GameState.h"
#include "scene/FrameSnapshot.h"
#include "shell/Records.h"

class CGameMain;
class DrawList;

// Two hours of frames at 60 a second: no run of the game's 25 maps comes near it.
constexpr std::int64_t kRunFrameCap = std::int64_t{2} * 60 * 60 * 60;

// What a run has down in `frame`: the keys and the pad as the devices would report them (a
// player's shell reads those), and the game's buttons among them. Every player of a run takes its
// frames from here.
struct RunInput {
    unsigned char keys[256];
    int pad = 0;
    InputFrame game;
};
RunInput RunInputAt(const InputScript& script, std::int64_t frame);

// Called after each frame a run plays, with its number and the state after it; false stops the
// run there.
using RunFrameReport = std::function<bool(std::int64_t frame, const GameState& state)>;

// Plays frames [from, to) of `script` on `state` by `game`'s rules, with each frame's picture in
// `picture` when one is given (none costs nothing), and reports each frame to `report` (if any).
// What the frames ask of the world outside (sounds, random numbers, warnings) goes nowhere: the
// state's events are cleared after each report. Returns the frames played.
std::int64_t PlayRun(const CGameMain& game, const InputScript& script, GameState& state,
                     std::int64_t from, std::int64_t to, DrawList* picture = nullptr,
                     const RunFrameReport& report = {});

class RunPlayer {
  public:
    // Plays `script` (which must outlive the player) on `game`'s rules with `seed`, stopping at
    // `maxFrames`. With `keepBestStart`, the state before the best attempt's first frame is kept
    // (the ghost starts there).
    RunPlayer(const CGameMain& game, const InputScript& script, std::uint64_t seed,
              std::int64_t maxFrames = kRunFrameCap, bool keepBestStart = false);

    // Plays at most `frames` more frames. True once the run is over (its end or the cap).
    bool Play(std::int64_t frames);
    // Plays until the run is over, `deadline` has passed (looked at every few frames) or
    // `maxFrames` more have been played. True once the run is over.
    bool PlayUntil(std::chrono::steady_clock::time_point deadline, std::int64_t maxFrames);

    bool Over() const { return frame_ >= end_; }
    // The cap stopped the run before its own end.
    bool Cut() const { return Over() && end_ < script_.FrameCount(); }
    std::int64_t Frames() const { return frame_; }

    // Attempts begun so far: runs from the title (or the ending) into play.
    int Attempts() const { return attempts_; }
    // The attempt (from 1) whose finish the records would keep; 0 while none has finished.
    int BestAttempt() const { return bestAttempt_; }
    // The best finish so far, as the records would keep it.
    const shell::Records& Best() const { return best_; }
    // The attempt being played (the last one once the run is over).
    const RunTally& Tally() const { return tally_; }
    // With keepBestStart: the state just before the best attempt's first frame of play, and
    // that frame's number.
    const GameState& BestStart() const { return bestStart_; }
    std::int64_t BestFrame() const { return bestFrame_; }

  private:
    // After frame `frame`: the attempt counted, and the best kept.
    bool Took(std::int64_t frame, const GameState& state);

    const CGameMain& game_;
    const InputScript& script_;
    bool keepBestStart_;
    std::int64_t end_;
    std::int64_t frame_ = 0;
    GameState state_;
    // Whether the next frame may begin an attempt (the state is on the title or the ending), and
    // with keepBestStart the state before it.
    bool mayBegin_ = false;
    GameState before_;
    FrameSnapshot snapshot_;
    RunTally tally_;
    int attempts_ = 0;
    GameState attemptStart_; // the state before the current attempt began
    std::int64_t attemptFrame_ = 0;
    shell::Records best_;
    int bestAttempt_ = 0;
    GameState bestStart_;
    std::int64_t bestFrame_ = 0;
};
