/*
 * Judges a recorded run by playing its script on rules loaded without a platform host, then
 * copying the player's tallies into a verdict. Start must return 0 before Judge is called, since
 * Judge plays on the game Start loads. One started judge can take many scripts, as each call makes
 * its own player.
 */
#include "app/runs/RunVerify.h"

#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "platform/Platform.h"
#include "scene/GameMain.h"

RunJudge::RunJudge() = default;

RunJudge::~RunJudge() {
    if (started_) {
        EndDataFiles();
        game_.reset();
        SetDataFolder(nullptr);
    }
}

int RunJudge::Start(const std::string& dataDir) {
    // A run is judged on the rules alone: the data folder's files are all it needs of the
    // platform, and of them only what the rules play on.
    const int data = StartGameData(dataDir);
    if (data != 0) {
        return data;
    }
    // Set before the rules load, so that the destructor closes the data files even when LoadRules
    // fails.
    started_ = true;
    std::string problem;
    game_ = LoadRules(problem, AssetScope::RulesOnly);
    if (game_ == nullptr) {
        ShowFatalError(problem.c_str());
        return 1;
    }
    return 0;
}

RunVerdict RunJudge::Judge(const InputScript& script, std::int64_t maxFrames) const {
    RunVerdict v;
    v.seed = script.HasSeed() ? script.Seed() : 1;
    v.version = script.Version();
    v.practice = script.Practice();
    v.maxFrames = maxFrames;
    RunPlayer player(*game_, script, v.seed, maxFrames);
    player.Play(maxFrames);
    v.frames = player.Frames();
    v.cut = player.Cut();
    v.attempts = player.Attempts();
    const shell::Records& best = player.Best();
    // A practice run still reports its best finish's time, maps and attempt below. With three
    // attempts of which the second is best, attempt is 2; with none finished it is 3, and the last
    // tally gives the rest.
    v.finished = best.hasBest && !v.practice;
    v.timeLeft = best.hasBest ? best.bestTimeLeft : player.Tally().TimeLeft();
    v.maps = best.hasBest ? best.bestMaps : player.Tally().Maps();
    v.attempt = best.hasBest ? player.BestAttempt() : player.Attempts();
    return v;
}

int VerifyRun(const InputScript& script, const std::string& dataDir, RunVerdict* verdict,
              std::int64_t maxFrames) {
    RunJudge judge;
    const int code = judge.Start(dataDir);
    if (code == 0) {
        *verdict = judge.Judge(script, maxFrames);
    }
    return code;
}
