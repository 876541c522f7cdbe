/*
 * Replays a recorded run on a separate GameState, using the player's CGameMain only through const
 * calls. Load parses the script, Prepare simulates it to find the best attempt and keeps the state
 * and frame number it began from, and Start copies these into position_, which Step then advances
 * one frame a call.
 */
#include "app/Ghost.h"

#include <climits>
#include <utility>

#include "input/Input.h"
#include "scene/GameMain.h"

bool Ghost::Load(const std::string& runText, std::string& problem) {
    // Clearing first drops the old scan and position too, so a failed load leaves no earlier ghost
    // behind.
    Clear();
    InputScriptError error;
    if (!run_.Parse(runText, error)) {
        problem = "line " + std::to_string(error.line) + ": " + error.message;
        run_ = InputScript();
        return false;
    }
    seed_ = run_.HasSeed() ? run_.Seed() : 1;
    loaded_ = true;
    return true;
}

void Ghost::Clear() {
    *this = Ghost();
}

void Ghost::Tick(const CGameMain& game, GameState& state, std::int64_t frame) const {
    unsigned char keys[256];
    int pad = 0;
    run_.StateAt(frame, keys, pad);
    game.Tick(state, InputFrameFromState(keys, pad), nullptr);
    // Nobody hears the ghost or is told its random numbers.
    state.events.Clear();
}

bool Ghost::Prepare(const CGameMain& game, int frames) {
    if (!loaded_) {
        return false;
    }
    // The scan runs once per loaded run; later calls return its stored result.
    if (scanned_) {
        return haveBest_;
    }
    if (!scanning_) {
        scanning_ = true;
        scan_ = game.NewState(seed_);
        scan_.events.Clear();
        scanFrame_ = 0;
    }
    // The position lives in members, so calls resume where the last one stopped. With 1000 frames
    // and slices of 300, the fourth call plays the last 100 and gives the answer.
    for (int n = 0; n < frames && scanFrame_ < run_.FrameCount(); ++n, ++scanFrame_) {
        // An attempt begins in the first frame of play after the title: the state before that
        // frame is where the ghost will start from.
        const bool mayBegin = scan_.phase == CGameMain::Title || scan_.phase == CGameMain::Ending;
        GameState before;
        // The tally can report a beginning only after the frame has run, so the earlier state is
        // saved in advance, and only in phases where an attempt may begin, which spares a copy on
        // the other frames.
        if (mayBegin) {
            before = scan_;
        }
        Tick(game, scan_, scanFrame_);
        game.FillSnapshot(scan_, scanSnapshot_);
        const bool fell = scanTally_.Take(scanSnapshot_);
        if (scanTally_.JustBegan() && mayBegin) {
            attemptStart_ = std::move(before);
            attemptFrame_ = scanFrame_;
        }
        // RecordFinish updates scanBest_ as attempts end, so each one is measured against the best
        // before it.
        if (fell && shell::RecordFinish(scanBest_, scanTally_.TimeLeft(), scanTally_.Maps())) {
            haveBest_ = true;
            bestStart_ = attemptStart_;
            bestFrame_ = attemptFrame_;
        }
    }
    if (scanFrame_ < run_.FrameCount()) {
        return false;
    }
    scanning_ = false;
    scanned_ = true;
    // Releases the scan's working states; bestStart_ and bestFrame_ are what Start needs.
    scan_ = GameState();
    attemptStart_ = GameState();
    return haveBest_;
}

void Ghost::Start(const CGameMain& game) {
    position_.running = false;
    // INT_MAX makes an unfinished scan run to its end within this call.
    if (!Prepare(game, INT_MAX)) {
        return;
    }
    position_.state = bestStart_;
    position_.frame = bestFrame_;
    position_.running = true;
    // Plays the first frame at once, so a snapshot exists when Start returns. With bestFrame_ 120,
    // frame 120 is played, position_.frame becomes 121 and PlayedFrames gives 1.
    Step(game);
}

void Ghost::Step(const CGameMain& game) {
    if (!position_.running) {
        return;
    }
    Tick(game, position_.state, position_.frame);
    ++position_.frame;
    game.FillSnapshot(position_.state, position_.snapshot);
}
