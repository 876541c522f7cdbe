/*
 * Plays a recorded script through the game and finds its best finished attempt. PlayRun ticks the
 * state and reports each frame; RunPlayer's report is Took, which feeds the tally and keeps the
 * best result and, if asked, the state that attempt started from. Play and PlayUntil carry on from
 * frame_, so a long run can be played in pieces.
 */
#include "app/runs/RunPlayer.h"

#include <algorithm>
#include <utility>

#include "scene/GameMain.h"

RunInput RunInputAt(const InputScript& script, std::int64_t frame) {
    RunInput input;
    script.StateAt(frame, input.keys, input.pad);
    input.game = InputFrameFromState(input.keys, input.pad);
    return input;
}

std::int64_t PlayRun(const CGameMain& game, const InputScript& script, GameState& state,
                     std::int64_t from, std::int64_t to, DrawList* picture,
                     const RunFrameReport& report) {
    std::int64_t frame = from;
    while (frame < to) {
        game.Tick(state, RunInputAt(script, frame).game, picture);
        const bool goOn = !report || report(frame, state);
        // Cleared after the report, which may still need this frame's events.
        state.events.Clear();
        ++frame;
        if (!goOn) {
            break;
        }
    }
    // The frame that stopped the run counts: from 10, a report that returns false at frame 12
    // gives 3.
    return frame - from;
}

namespace {

// An attempt begins in the first frame of play after the title (or the ending).
bool MayBegin(const GameState& state) {
    return state.phase == GamePhase::Title || state.phase == GamePhase::Ending;
}

} // namespace

RunPlayer::RunPlayer(const CGameMain& game, const InputScript& script, std::uint64_t seed,
                     std::int64_t maxFrames, bool keepBestStart)
    : game_(game), script_(script), keepBestStart_(keepBestStart),
      end_(std::min(script.FrameCount(), std::max<std::int64_t>(maxFrames, 0))),
      state_(game.NewState(seed)) {
    state_.events.Clear();
    mayBegin_ = MayBegin(state_);
    if (keepBestStart_ && mayBegin_) {
        before_ = state_;
    }
}

bool RunPlayer::Took(std::int64_t frame, const GameState& state) {
    game_.FillSnapshot(state, snapshot_);
    const bool fell = tally_.Take(snapshot_);
    if (tally_.JustBegan() && mayBegin_) {
        ++attempts_;
        // The state before that frame is where a ghost of the attempt starts from.
        if (keepBestStart_) {
            // Moving is fine: before_ is filled again below before mayBegin_ can next be true.
            attemptStart_ = std::move(before_);
        }
        attemptFrame_ = frame;
    }
    if (fell && shell::RecordFinish(best_, tally_.TimeLeft(), tally_.Maps())) {
        bestAttempt_ = attempts_;
        if (keepBestStart_) {
            bestStart_ = attemptStart_;
            bestFrame_ = attemptFrame_;
        }
    }
    // Set last, so the next call knows the phase its frame started from.
    mayBegin_ = MayBegin(state);
    if (keepBestStart_ && mayBegin_) {
        before_ = state;
        before_.events.Clear(); // as the state stands between frames
    }
    return true;
}

bool RunPlayer::Play(std::int64_t frames) {
    // Clamped to what is left: at frame 90 of 100, asking for 16 plays 10.
    const std::int64_t to = frame_ + std::min(frames, end_ - frame_);
    if (to > frame_) {
        frame_ += PlayRun(
            game_, script_, state_, frame_, to, nullptr,
            [this](std::int64_t frame, const GameState& state) { return Took(frame, state); });
    }
    return Over();
}

bool RunPlayer::PlayUntil(std::chrono::steady_clock::time_point deadline, std::int64_t maxFrames) {
    constexpr std::int64_t kFramesBetweenLooks = 16;
    std::int64_t left = maxFrames; // counted down: frame_ + maxFrames may be past the range
    while (!Over() && left > 0 && std::chrono::steady_clock::now() < deadline) {
        // The clock is read between slices, so the deadline can be overrun by up to 16 frames; a
        // maxFrames of 40 is played as 16, 16 and 8.
        const std::int64_t slice = std::min(kFramesBetweenLooks, left);
        Play(slice);
        left -= slice;
    }
    return Over();
}
