/*
 * Replays a recorded run beside the player's game, in slices bounded by a deadline and a frame
 * count. Work first drives a RunPlayer through the recording, then takes the best attempt's
 * starting state and plays frames from there until it has as many as the player's run. Start and
 * Step only raise that target, so the ghost may fall behind during the search and make it up over
 * later calls.
 */
#include "app/player/Ghost.h"

#include <algorithm>

#include "app/session/GameSession.h"
#include "scene/GameMain.h"

bool Ghost::Load(const std::string& runText, const std::string& version, std::string& problem) {
    Clear();
    InputScriptError error;
    if (!run_.Parse(runText, error)) {
        problem = "line " + std::to_string(error.line) + ": " + error.message;
        run_ = InputScript();
        return false;
    }
    if (!RunVersionPlayable(run_.Version(), version, problem)) {
        run_ = InputScript();
        return false;
    }
    seed_ = run_.HasSeed() ? run_.Seed() : 1;
    loaded_ = true;
    return true;
}

void Ghost::Clear() {
    loaded_ = false;
    search_.reset();
    run_ = InputScript();
    seed_ = 1;
    position_ = Position();
}

void Ghost::Work(const GameSession& session, std::chrono::steady_clock::time_point deadline,
                 std::int64_t maxFrames) {
    const CGameMain& game = session.Game();
    if (!loaded_) {
        return;
    }
    if (search_ == nullptr) {
        // Built on first need and kept until Clear, so a restart resets the position without
        // searching the run again.
        search_ = std::make_unique<RunPlayer>(game, run_, seed_, kRunFrameCap, true);
    }
    const std::int64_t searched = search_->Frames();
    if (!search_->PlayUntil(deadline, maxFrames) || !position_.running ||
        search_->BestAttempt() == 0) {
        return;
    }
    // Frames spent on the search count too: with maxFrames 100 and 30 used above, 70 are left.
    std::int64_t budget = maxFrames - (search_->Frames() - searched);
    Position& p = position_;
    if (!p.placed) {
        p.placed = true;
        p.state = search_->BestStart();
        p.frame = search_->BestFrame();
        p.played = 0;
    }
    // Catching up with the player's run, a few frames between looks at the clock.
    constexpr std::int64_t kFramesBetweenLooks = 16;
    while (p.played < p.wanted && budget > 0 && std::chrono::steady_clock::now() < deadline) {
        const std::int64_t n = std::min({kFramesBetweenLooks, p.wanted - p.played, budget});
        // Nobody hears the ghost or is told its random numbers.
        PlayRun(game, run_, p.state, p.frame, p.frame + n);
        p.frame += n;
        p.played += n;
        budget -= n;
    }
    if (Showing()) {
        game.FillSnapshot(p.state, p.snapshot);
    }
}

void Ghost::Start() {
    position_ = Position();
    if (!loaded_) {
        return;
    }
    position_.running = true;
    // The player's current frame already counts, so one is owed before the first Step.
    position_.wanted = 1;
}

void Ghost::Step() {
    if (position_.running) {
        ++position_.wanted;
    }
}
