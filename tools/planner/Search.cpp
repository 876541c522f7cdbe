/*
 * Plays one run of the game through the session's frame loop and chooses its keys on the way.
 * Before each frame the planner settles the keys, from the prefix script while it lasts and then
 * from its own decision; after the frame it refreshes its view, on which the next decision rests.
 * Near danger, or on a map with a special goal, it plays each candidate move on a copy of the
 * state and keeps the best score. The kept run and the trials share the view, key counts and move
 * counters, so these are put back after a search.
 */
#include "tools/planner/Search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/session/FrameFeature.h"
#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "input/Input.h"
#include "input/InputScript.h"
#include "platform/Platform.h"
#include "scene/FrameSnapshot.h"
#include "scene/GameMain.h"
#include "tools/planner/Keys.h"
#include "tools/planner/View.h"

namespace planner {

// Later matches win: a climb overrides a pit, a pit overrides the boss, and of two entries for one
// map the last counts. A map with no entry keeps the default goal, the right edge.
SGoal SRoute::Goal(int map) const {
    SGoal g;
    if (map == bossMap) {
        g.kind = SGoal::Boss;
    }
    for (const auto& pit : pits) {
        if (pit.first == map) {
            g.kind = SGoal::Pit;
            g.pitX = pit.second;
        }
    }
    for (const auto& climb : climbs) {
        if (climb.first == map) {
            g.kind = SGoal::Climb;
            g.pitX = climb.second;
        }
    }
    return g;
}

// Looks from the first place the map has in the route. With maps 1, 2, 5 the map after 2 is 5; the
// last map and one not on the route give -1.
int SRoute::NextMap(int map) const {
    for (std::size_t i = 0; i + 1 < maps.size(); ++i) {
        if (maps[i] == map) {
            return maps[i + 1];
        }
    }
    return -1;
}

namespace {

constexpr int kCommitFrames = 8; // frames a chosen move is kept
// The first 8 of these follow the candidate, the other 76 the plain policy, unless the trial ends
// sooner.
constexpr int kHorizon = 84;     // frames a child plays before it is scored

struct SOutcome {
    double score;
    int died;
};

class CPlanner : public FrameFeature {
  public:
    // The route and the prefix are not copied and must outlive the planner; the prefix may be
    // null.
    CPlanner(const SRoute& route, const InputScript* prefix, std::string out)
        : route_(route), prefix_(prefix), out_path_(std::move(out)) {}

    Verdict Begin(int frame, GameSession& session) override {
        session_ = &session;
        return GoOn(NextFrame(frame));
    }

    void AfterGame(int frame, const GameSession& session) override {
        Watch(frame, session.Snapshot());
    }

    // Sets the input of loop frame `frame`; false once the run is over.
    bool NextFrame(int frame) {
        frame_ = frame;
        if (prefix_ != nullptr && frame < prefix_->FrameCount()) {
            input_ = prefix_->FrameAt(frame);
            const std::uint8_t bits = BitsOf(input_);
            // Keeps the press and release counts true during the replay. If jump is down in the
            // last replayed frame, the planner has to leave it up for one frame before pressing it
            // again.
            keys_.Observe(bits);
            recorded_.push_back(bits);
            return true;
        }
        SIntent in;
        // When the run ends here nothing is recorded, so the record holds one entry for each frame
        // that got its input.
        if (!ParentIntent(in)) {
            return false;
        }
        const std::uint8_t bits = keys_.Next(in);
        recorded_.push_back(bits);
        input_ = FrameOf(bits);
        return true;
    }

    bool GameInput(InputFrame& input) override {
        input = input_;
        return true;
    }

    // Runs after replayed frames too, so the first planned frame already has a view to decide on.
    void Watch(int frame, const FrameSnapshot& snapshot) {
        view_ = Look(snapshot);
        if (view_.phase != lastPhase_ ||
            (view_.phase == GamePhase::Play && view_.map != lastMap_)) {
            std::fprintf(stderr, "frame %6d: phase %d map %2d hp %2d time %5d\n", frame,
                         static_cast<int>(view_.phase), view_.map, view_.hp, view_.time);
            char note[128];
            // The temporary string made for the map lives until the whole call is done, so its
            // c_str() stays valid here.
            std::snprintf(note, sizeof note, "frame %d: %s", frame,
                          view_.phase == GamePhase::Play
                              ? ("map " + std::to_string(view_.map)).c_str()
                          : view_.phase == GamePhase::VictoryPause ? "the boss is down"
                          : view_.phase == GamePhase::Ending       ? "the ending"
                                                                   : "the title");
            // The change is seen only after the frame has run, so the note belongs before the next
            // one.
            notes_.push_back({frame + 1, note});
            lastPhase_ = view_.phase;
            lastMap_ = view_.map;
            SaveSoFar();
            if (view_.phase == GamePhase::VictoryPause) {
                bossDownFrame_ = frame;
                bossDownTime_ = view_.time;
            }
        }
        if (view_.phase == GamePhase::Play && frame % 300 == 0) {
            std::fprintf(stderr, "frame %6d:   map %2d at (%.0f, %.0f) hp %2d", frame, view_.map,
                         view_.px, view_.py, view_.hp);
            for (const SThing& e : view_.enemies) {
                std::fprintf(stderr, "  %s (%.0f, %.0f) hp %d", e.name.c_str(), e.x, e.y, e.hp);
            }
            std::fprintf(stderr, "\n");
            SaveSoFar();
        }
    }

    const std::vector<std::uint8_t>& Recorded() const { return recorded_; }
    const std::vector<SNote>& Notes() const { return notes_; }
    bool Finished() const { return finished_; }
    int BossDownFrame() const { return bossDownFrame_; }
    int BossDownTime() const { return bossDownTime_; }
    int Decisions() const { return decisions_; }

  private:
    // ---- the parent: the run that is kept ----
    bool ParentIntent(SIntent& in) {
        // Replayed frames count toward this limit, but it is checked only once the planner itself
        // plays.
        if (frame_ > 30000) {
            std::fprintf(stderr, "giving up at frame %d\n", frame_);
            return false;
        }
        // No frame has been watched yet, so there is no view to act on: press nothing.
        if (frame_ == 0) {
            return true;
        }
        switch (view_.phase) {
        case GamePhase::Title:
            if (sawEnding_) {
                // The run counts as finished only when the title has stayed for 30 further frames
                // after the ending.
                if (++titleFrames_ > 30) {
                    finished_ = true;
                    return false;
                }
                return true;
            }
            // The title shows from frame 120; a player presses Z a moment after it appears.
            in.jump = frame_ >= 150 && view_.pf >= 120;
            return true;
        case GamePhase::VictoryPause:
            return true;
        case GamePhase::Ending:
            sawEnding_ = true;
            // The intent stays on, and CKeys makes separate presses of it: three frames down, one
            // up, and again.
            in.jump = view_.pf > 90;
            return true;
        case GamePhase::Play:
            break;
        }
        if (view_.hp <= 0) {
            std::fprintf(stderr, "the player died at frame %d on map %d\n", frame_, view_.map);
            return false;
        }
        if (movesLeft_ == 0) {
            if (Calm(view_)) {
                chosen_ = 0; // nothing near: the policy alone will do
                movesLeft_ = kCommitFrames;
            } else {
                Decide();
            }
        }
        in = Apply(kCandidates[chosen_], view_, route_.Goal(view_.map), kCommitFrames - movesLeft_,
                   keys_);
        // Counted down after Apply, so the frame within the move runs from 0 to 7 and a
        // candidate's own jump falls in frame 0.
        --movesLeft_;
        return true;
    }

    // Nothing that could hurt or stop the player is near enough to need a look ahead.
    bool Calm(const SView& v) const {
        // Pit, climb and boss maps are searched at every decision, however empty they are.
        if (route_.Goal(v.map).kind != SGoal::RightEdge) {
            return false;
        }
        // Only the sideways distance counts here, so an enemy far above or below still calls for a
        // search.
        for (const SThing& e : v.enemies) {
            if (std::fabs(e.x - v.px) < 420) {
                return false;
            }
        }
        for (const SThing& b : v.bullets) {
            if (std::fabs(b.x - v.px) < 320) {
                return false;
            }
        }
        // No pit or wall within the next few steps.
        for (float dx = 0; dx <= 120; dx += 16) {
            if (!GroundBelow(v, v.px + dx, v.py + 25) ||
                SolidAt(v, SBox{v.px + dx, v.py - 20, 6, 40})) {
                return false;
            }
        }
        return true;
    }

    // Plays each candidate out on a copy of the game's state and keeps the best.
    void Decide() {
        ++decisions_;
        // The trials below overwrite the view and the key counts, which belong to the kept run.
        const SView parentView = view_;
        const CKeys parentKeys = keys_;
        double best = -std::numeric_limits<double>::infinity();
        int bestIndex = 0;
        std::vector<double> scores;
        FrameSnapshot snapshot;
        const CGameMain& game = session_->Game();
        for (int i = 0; i < kCandidateCount; ++i) {
            GameState trial = session_->State();
            chosen_ = i;
            movesLeft_ = kCommitFrames;
            childFrames_ = 0;
            view_ = parentView;
            // Each trial starts from the same key counts, so a key still held or just released
            // limits it as it would the real run.
            keys_ = parentKeys;
            start_ = view_;
            minHp_ = view_.hp;
            mapChangeAt_ = -1;
            SOutcome outcome{0.0, 0};
            do {
                game.Tick(trial, FrameOf(keys_.Next(ChildIntent())), nullptr);
                trial.events.Clear(); // a trial is neither heard nor traced
                game.FillSnapshot(trial, snapshot);
                view_ = Look(snapshot);
            } while (!ChildDone(outcome));
            scores.push_back(outcome.score);
            // A tie keeps the earlier candidate, so the plain policy wins when no override does
            // better.
            if (outcome.score > best) {
                best = outcome.score;
                bestIndex = i;
            }
        }
        // Back to the kept run before returning: the caller applies the chosen move to this view
        // and these counts, from its frame 0.
        view_ = parentView;
        keys_ = parentKeys;
        chosen_ = bestIndex;
        movesLeft_ = kCommitFrames;
        // Setting the variable is enough, whatever its value; the scores come in the order of
        // kCandidates.
        if (std::getenv("VELK_PLANNER_DEBUG") != nullptr) {
            std::fprintf(stderr, "frame %d at (%.0f, %.0f): candidate %d, scores", frame_, view_.px,
                         view_.py, bestIndex);
            for (double score : scores) {
                std::fprintf(stderr, " %.0f", score);
            }
            std::fprintf(stderr, "\n");
        }
    }

    // ---- a child: one candidate played out ----
    SIntent ChildIntent() {
        const SGoal goal = route_.Goal(view_.map == start_.map ? start_.map : view_.map);
        if (movesLeft_ > 0) {
            const SIntent in =
                Apply(kCandidates[chosen_], view_, goal, kCommitFrames - movesLeft_, keys_);
            --movesLeft_;
            return in;
        }
        return Policy(view_, goal);
    }

    // After a trial's frame: whether the trial is over, and then its outcome.
    bool ChildDone(SOutcome& outcome) {
        ++childFrames_;
        // The lowest value seen, so health regained later in the trial does not hide a hit.
        minHp_ = std::min(minHp_, view_.hp);
        if (mapChangeAt_ < 0 && view_.map != start_.map) {
            mapChangeAt_ = childFrames_;
            mapChangedTo_ = view_.map;
            hpAtChange_ = view_.hp;
        }
        const bool dead = view_.hp <= 0;
        const bool bossDown = view_.phase == GamePhase::VictoryPause;
        // A change of map ends the trial in the same frame, so progress is never measured across
        // two maps.
        if (childFrames_ < kHorizon && !dead && !bossDown && mapChangeAt_ < 0) {
            return false;
        }
        outcome = SOutcome{Score(dead, bossDown), dead ? 1 : 0};
        return true;
    }

    // The outcomes are set far apart so that they outrank ordinary progress: boss down, next map
    // reached, plain progress, wrong map, death. Within a tier, a later death and an earlier
    // success score higher.
    double Score(bool dead, bool bossDown) const {
        const double hpLost = start_.hp - minHp_;
        if (dead) {
            return -1e9 + childFrames_;
        }
        if (bossDown) {
            return 1e9 - childFrames_;
        }
        if (mapChangeAt_ >= 0) {
            if (mapChangedTo_ == route_.NextMap(start_.map)) {
                // Reaching the next map after 30 frames with one health point lost gives 10000000
                // - 300 - 400 = 9999300.
                return 1e7 - mapChangeAt_ * 10.0 - (start_.hp - hpAtChange_) * 400.0;
            }
            return -1e8;
        }
        const SGoal goal = route_.Goal(start_.map);
        double progress = 0;
        switch (goal.kind) {
        case SGoal::RightEdge:
            progress = view_.px;
            break;
        case SGoal::Pit:
            // Over the pit; a fall into it shows as a change of map.
            progress = -std::fabs(view_.px - goal.pitX) + std::max(0.0f, view_.py - 420.0f);
            break;
        case SGoal::Climb:
            // Up and out of the top, which shows as a change of map.
            progress = -2.0 * view_.py - 0.5 * std::fabs(view_.px - goal.pitX);
            break;
        case SGoal::Boss: {
            const SThing* boss = Boss(view_);
            const SThing* before = Boss(start_);
            progress = 0;
            // Without a boss in both views there is nothing to compare and progress stays 0.
            // Otherwise two points off the boss at a gap of 50 give 120 - 20 = 100.
            if (boss != nullptr && before != nullptr) {
                progress = (before->hp - boss->hp) * 60.0;
                const float gap = boss->box.l - (view_.px + 15);
                if (gap < 60) {
                    progress -= (60 - gap) * 2;
                }
            }
            break;
        }
        }
        // A lost health point costs as much as 400 pixels of walking: ending at x 900 with one hit
        // scores 500, less than standing unhurt at x 600.
        return progress - hpLost * 400.0 - (view_.stun > 0 ? 50.0 : 0.0);
    }

    // The script so far, so that a long run can be picked up again.
    void SaveSoFar() const {
        // Writes the whole script anew each time; an empty path turns saving off, and a failed
        // save does not stop the run.
        if (!out_path_.empty()) {
            WriteScript(out_path_, "# A run in the making: velkaronde-planner's work so far.\n",
                        recorded_, notes_);
        }
    }

    const SRoute& route_;
    const InputScript* prefix_;
    std::string out_path_;

    SView view_;
    CKeys keys_;
    InputFrame input_; // what the game sees down in this frame
    int frame_ = 0;
    // Index into kCandidates; like the counter below it, also used by the trials.
    int chosen_ = 0;
    int movesLeft_ = 0;
    int decisions_ = 0;
    std::vector<std::uint8_t> recorded_;
    std::vector<SNote> notes_;
    GamePhase lastPhase_ = GamePhase::Title;
    int lastMap_ = -1;
    bool sawEnding_ = false;
    int titleFrames_ = 0;
    bool finished_ = false;
    int bossDownFrame_ = -1;
    int bossDownTime_ = 0;

    const GameSession* session_ = nullptr; // known from the first frame on
    int childFrames_ = 0;
    SView start_;
    int minHp_ = 0;
    // Trial frame of the first change of map, counted from 1, or -1; the two fields after it mean
    // something only once this is set.
    int mapChangeAt_ = -1;
    int mapChangedTo_ = -1;
    int hpAtChange_ = 0;
};

} // namespace

SPlan Plan(const SRoute& route, const InputScript* prefix, std::uint64_t seed,
           const std::string& savePath) {
    CPlanner planner(route, prefix, savePath);
    GameRunOptions options;
    options.host = PlatformHost::Offscreen;
    options.seed = seed;
    SPlan plan;
    plan.exitCode = RunGame(options, {&planner});
    // The keys and notes are handed over even when the run died or was given up; finished tells
    // the difference.
    plan.keys = planner.Recorded();
    plan.notes = planner.Notes();
    plan.finished = planner.Finished();
    plan.bossDownFrame = planner.BossDownFrame();
    plan.bossDownTime = planner.BossDownTime();
    plan.decisions = planner.Decisions();
    return plan;
}

} // namespace planner
