// Judging run files: what the rules need of the game's data (the maps, the enemy table and the
// sounds' lengths) read once, with no platform host started and nothing drawn, and each run played
// on the rules alone (RunPlayer), counted by the same RunTally the best times are kept by.
// velkaronde-replay --verify prints the verdicts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/runs/RunPlayer.h"
#include "input/InputScript.h"

class CGameMain;

struct RunVerdict {
    bool finished = false; // the boss fell (never for a practice run)
    // At the best finish in the file (as the records would keep it); without one, in the last
    // frame of play.
    int timeLeft = 0;
    int maps = 0;
    std::int64_t frames = 0; // frames played: the whole file, or up to the cap
    std::uint64_t seed = 1;  // the run's header's, else 1
    std::string version;     // the game's version that recorded it, as its header says
    bool practice = false;
    // Attempts in the file (runs from the title into play), and the one (from 1) the time and
    // maps are of: the best finish's, else the last attempt's; 0 when none began.
    int attempts = 0;
    int attempt = 0;
    // The cap stopped the run before its end; maxFrames is the cap.
    bool cut = false;
    std::int64_t maxFrames = kRunFrameCap;
};

class RunJudge {
  public:
    RunJudge();
    ~RunJudge();
    RunJudge(const RunJudge&) = delete;
    RunJudge& operator=(const RunJudge&) = delete;

    // Opens the data folder (`dataDir` as in GameRunOptions) and reads what the rules need of
    // it. 0 to go on with Judge; 1 when the data stops the game, -1 when its files cannot be
    // opened for another reason (the problem has been shown).
    int Start(const std::string& dataDir);
    // Plays every frame of `script` up to `maxFrames` with its seed (1 when it has no header). A
    // practice run (InputScript::Practice) never verifies as finished.
    RunVerdict Judge(const InputScript& script, std::int64_t maxFrames = kRunFrameCap) const;

  private:
    std::unique_ptr<const CGameMain> game_;
    bool started_ = false;
};

// One run judged on its own: the exit code as RunJudge::Start gives it, and the verdict when 0.
int VerifyRun(const InputScript& script, const std::string& dataDir, RunVerdict* verdict,
              std::int64_t maxFrames = kRunFrameCap);
