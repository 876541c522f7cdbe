#include "app/RunPlayer.h"

#include <algorithm>
#include <utility>

#include "scene/GameMain.h"

RunPlayer::RunPlayer(const CGameMain& game, const InputScript& script, std::uint64_t seed,
                     std::int64_t maxFrames, bool keepBestStart)
    : game_(game), script_(script), keepBestStart_(keepBestStart),
      end_(std::min(script.FrameCount(), std::max<std::int64_t>(maxFrames, 0))),
      state_(game.NewState(seed)) {
    state_.events.Clear();
}

void RunPlayer::Step() {
    // An attempt begins in the first frame of play after the title: the state before that frame
    // is where a ghost of it starts from.
    const bool mayBegin = state_.phase == GamePhase::Title || state_.phase == GamePhase::Ending;
    GameState before;
    if (keepBestStart_ && mayBegin) {
        before = state_;
    }
    game_.Tick(state_, script_.FrameAt(frame_), nullptr);
    // Nobody hears the run or is told its random numbers.
    state_.events.Clear();
    game_.FillSnapshot(state_, snapshot_);
    const bool fell = tally_.Take(snapshot_);
    if (tally_.JustBegan() && mayBegin) {
        ++attempts_;
        attemptStart_ = std::move(before);
        attemptFrame_ = frame_;
    }
    if (fell && shell::RecordFinish(best_, tally_.TimeLeft(), tally_.Maps())) {
        bestAttempt_ = attempts_;
        if (keepBestStart_) {
            bestStart_ = attemptStart_;
            bestFrame_ = attemptFrame_;
        }
    }
    ++frame_;
}

bool RunPlayer::Play(std::int64_t frames) {
    for (std::int64_t n = 0; n < frames && !Over(); ++n) {
        Step();
    }
    return Over();
}

bool RunPlayer::PlayUntil(std::chrono::steady_clock::time_point deadline, std::int64_t maxFrames) {
    constexpr std::int64_t kFramesBetweenLooks = 16;
    std::int64_t left = maxFrames; // counted down: frame_ + maxFrames may be past the range
    while (!Over() && left > 0 && std::chrono::steady_clock::now() < deadline) {
        const std::int64_t slice = std::min(kFramesBetweenLooks, left);
        Play(slice);
        left -= slice;
    }
    return Over();
}
