// velkaronde-planner: plays the game's own data on the offscreen host, as velkaronde-replay does,
// and writes the input script of a good run along a route of maps: logo, title, every map of the
// route, the boss, the victory pause, the ending and back to the title.
//
// The player is steered by a simple policy (walk toward the goal, jump walls, pits and bullets,
// shoot what stands in front) and a look-ahead on top of it: every few frames the running game
// is forked once per candidate move, each child plays its move and then the policy for a while,
// and the parent keeps the move whose child came out best (furthest along, least hurt, alive).
// The game is deterministic for a seed, so the recorded keys replay to the same run.
//
//   velkaronde-planner --out SCRIPT [--prefix SCRIPT] [--route 0,1,...] [--seed N]
//                      [--pit MAP:X]... [--climb MAP:X]... [--boss MAP]
//
// The route is a list of maps; on each the player heads for the right edge, unless --pit names a
// pit to drop into there (by its x in pixels), --climb a place to climb and jump out of the top
// from, or --boss the arena. --prefix replays a script first (an earlier, partial run) and plans on
// from its end. The script so far is written to SCRIPT at every change of map, so a long run can be
// picked up again.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/Platform.h"
#include "scene/FrameSnapshot.h"
#include "tools/replay/InputScript.h"

namespace {

constexpr unsigned char kScanLeft = 0xCB;
constexpr unsigned char kScanRight = 0xCD;
constexpr unsigned char kScanZ = 0x2C;
constexpr unsigned char kScanX = 0x2D;

enum KeyBits : std::uint8_t { kLeft = 1, kRight = 2, kJump = 4, kShoot = 8 };

struct SBox {
    float l, t, w, h;
};

bool Overlap(const SBox& a, const SBox& b) {
    return a.l + a.w > b.l && b.l + b.w > a.l && a.t + a.h > b.t && b.t + b.h > a.t;
}

struct SThing {
    float x, y, vx, vy;
    SBox box;
    int hp;
    int owner; // bullets
    std::string name;
};

// What the planner sees of a frame, taken at the end of the scene's Update.
struct SView {
    GamePhase phase = GamePhase::Title;
    int pf = 0;
    int time = 0;
    int map = 0;
    int mapw = 0;
    float px = 0, py = 0, pvx = 0, pvy = 0;
    bool air = false;
    int hp = 0, stun = 0, dir = 1;
    std::vector<SBox> blocks;
    std::vector<SThing> enemies;
    std::vector<SThing> bullets;
};

SView Look(const FrameSnapshot& snapshot) {
    SView v;
    v.phase = snapshot.phase;
    v.pf = snapshot.phaseFrames;
    v.time = snapshot.timeCount;
    v.map = snapshot.mapNumber;
    v.mapw = snapshot.mapWidth;
    for (const ObjectSnapshot& o : snapshot.objects) {
        const SBox box{o.left, o.top, o.width, o.height};
        switch (o.kind) {
        case ObjectKind::Player:
            v.px = o.x;
            v.py = o.y;
            v.pvx = o.vx;
            v.pvy = o.vy;
            v.air = o.inAir;
            v.hp = o.hp;
            v.stun = o.stunTimer;
            v.dir = o.direction;
            break;
        case ObjectKind::Block:
            v.blocks.push_back(box);
            break;
        case ObjectKind::Enemy:
            if (o.alive) {
                v.enemies.push_back({o.x, o.y, o.vx, o.vy, box, o.hp, 0, o.name});
            }
            break;
        case ObjectKind::Bullet:
            if (o.alive && o.owner == 1) {
                v.bullets.push_back({o.x, o.y, o.vx, o.vy, box, 0, o.owner, ""});
            }
            break;
        default:
            break;
        }
    }
    return v;
}

// Where the player is headed on a map.
struct SGoal {
    enum Kind { RightEdge, Pit, Climb, Boss } kind = RightEdge;
    float pitX = 0; // Pit: stand over this x and drop; Climb: get as high as possible over it
};

// What the player means to do in a frame; turned into keys by CKeys.
struct SIntent {
    int move = 0; // -1, 0, +1
    bool jump = false;
    bool shoot = false;
};

// Turns intents into key states as a person presses them: a press holds the key for a few
// frames, and a key must be up before it can be pressed again (the game acts on the press).
class CKeys {
  public:
    std::uint8_t Next(const SIntent& intent) {
        std::uint8_t bits = 0;
        if (intent.move < 0) {
            bits |= kLeft;
        } else if (intent.move > 0) {
            bits |= kRight;
        }
        if (Step(jump_, intent.jump, 3, 1)) {
            bits |= kJump;
        }
        if (Step(shoot_, intent.shoot, 3, 3)) {
            bits |= kShoot;
        }
        return bits;
    }
    // Keeps count of keys pressed by someone else (a replayed script).
    void Observe(std::uint8_t bits) {
        Track(jump_, (bits & kJump) != 0);
        Track(shoot_, (bits & kShoot) != 0);
    }
    bool CanShoot() const { return shoot_.held == 0 && shoot_.up >= 3; }
    bool CanJump() const { return jump_.held == 0 && jump_.up >= 1; }

  private:
    struct SKey {
        int held = 0; // frames still to hold after this one
        int up = 100; // frames since release
    };
    static void Track(SKey& key, bool down) {
        key.held = 0;
        key.up = down ? 0 : key.up + 1;
    }
    static bool Step(SKey& key, bool want, int hold, int minUp) {
        if (key.held > 0) {
            --key.held;
            return true;
        }
        if (want && key.up >= minUp) {
            key.held = hold - 1;
            key.up = 0;
            return true;
        }
        ++key.up;
        return false;
    }
    SKey jump_;
    SKey shoot_;
};

bool SolidAt(const SView& v, const SBox& box) {
    for (const SBox& b : v.blocks) {
        if (Overlap(box, b)) {
            return true;
        }
    }
    return false;
}

// Ground somewhere below the point, down to the bottom of the window.
bool GroundBelow(const SView& v, float x, float fromY) {
    return SolidAt(v, SBox{x - 1, fromY, 2, 480 - fromY + 1});
}

// An enemy shot that will run into the player within `frames` frames if the player stays put.
bool BulletComing(const SView& v, int frames) {
    const SBox me{v.px - 15, v.py - 24, 30, 48};
    for (const SThing& b : v.bullets) {
        for (int k = 0; k <= frames; k += 2) {
            const SBox at{b.box.l + b.vx * k, b.box.t + b.vy * k, b.box.w, b.box.h};
            if (Overlap(at, me)) {
                return true;
            }
        }
    }
    return false;
}

// An enemy in the line of fire in the facing direction, within reach of a shot.
bool TargetAhead(const SView& v, int dir) {
    const float shotTop = v.py - 4;
    const float shotBottom = v.py + 4;
    for (const SThing& e : v.enemies) {
        const float dx = (e.x - v.px) * (dir > 0 ? 1.0f : -1.0f);
        if (dx < -8 || dx > 520) {
            continue;
        }
        if (e.box.t < shotBottom && e.box.t + e.box.h > shotTop) {
            return true;
        }
    }
    return false;
}

const SThing* Boss(const SView& v) {
    for (const SThing& e : v.enemies) {
        if (e.name == "boss") {
            return &e;
        }
    }
    return nullptr;
}

// The policy: what a plain, sensible player does this frame.
SIntent Policy(const SView& v, const SGoal& goal) {
    SIntent in;
    int dir = 1;
    if (goal.kind == SGoal::Pit || goal.kind == SGoal::Climb) {
        const float d = goal.pitX - v.px;
        dir = std::fabs(d) < 4 ? 0 : (d > 0 ? 1 : -1);
    } else if (goal.kind == SGoal::Boss) {
        const SThing* boss = Boss(v);
        dir = 0;
        if (boss != nullptr) {
            const float gap = boss->box.l - (v.px + 15);
            if (v.dir == 0) {
                dir = 1; // face the boss again
            } else if (gap < 120) {
                dir = -1;
            } else if (gap > 320) {
                dir = 1;
            }
        }
    }
    in.move = dir;
    const int facing = dir != 0 ? dir : (v.dir == 1 ? 1 : -1);
    if (!v.air && dir != 0) {
        const SBox ahead{v.px + (dir > 0 ? 15.0f : -21.0f), v.py - 20, 6, 40};
        if (SolidAt(v, ahead)) {
            in.jump = true;
        }
        const float footX = v.px + dir * 26.0f;
        if (!GroundBelow(v, footX, v.py + 25) && goal.kind != SGoal::Pit) {
            in.jump = true;
        }
    }
    if (!v.air && (BulletComing(v, 14) || goal.kind == SGoal::Climb)) {
        in.jump = true;
    }
    if (TargetAhead(v, facing)) {
        in.shoot = true;
    }
    return in;
}

// A candidate move for the next few frames: overrides of the policy.
struct SCandidate {
    int move;  // 2: the policy's
    int jump;  // 0 never, 1 at the first frame, 2 the policy's
    int shoot; // 0 never, 1 whenever possible, 2 the policy's
};

const SCandidate kCandidates[] = {
    {2, 2, 2},  // the policy as it is
    {0, 2, 2},  // wait
    {2, 1, 2},  // jump now
    {-1, 2, 2}, // back off
    {-1, 1, 2}, // back off with a jump
    {1, 0, 1},  // walk on without jumping, firing
    {0, 1, 2},  // jump on the spot
    {1, 1, 1},  // jump forward, firing
};
constexpr int kCandidateCount = sizeof kCandidates / sizeof kCandidates[0];
constexpr int kCommitFrames = 8;
constexpr int kHorizon = 84;

SIntent Apply(const SCandidate& c, const SView& v, const SGoal& goal, int frameInMove,
              const CKeys& keys) {
    SIntent in = Policy(v, goal);
    if (c.move != 2) {
        in.move = c.move;
        if (goal.kind == SGoal::Boss && c.move == 1 && v.dir == 1) {
            in.move = 0;
        }
    }
    if (c.jump == 0) {
        in.jump = false;
    } else if (c.jump == 1) {
        in.jump = frameInMove == 0 && keys.CanJump();
    }
    if (c.shoot == 0) {
        in.shoot = false;
    } else if (c.shoot == 1) {
        in.shoot = true;
    }
    return in;
}

struct SOutcome {
    double score;
    int died;
};

class CPlanner : public FrameHooks {
  public:
    CPlanner(std::vector<int> route, std::vector<std::pair<int, float>> pits,
             std::vector<std::pair<int, float>> climbs, int bossMap, const InputScript* prefix,
             std::string out)
        : route_(std::move(route)), pits_(std::move(pits)), climbs_(std::move(climbs)),
          bossMap_(bossMap), prefix_(prefix), out_path_(std::move(out)) {}

    bool BeforeFrame(int frame) override {
        frame_ = frame;
        if (prefix_ != nullptr && frame < prefix_->FrameCount()) {
            unsigned char state[256];
            int pad = 0;
            prefix_->StateAt(frame, state, pad);
            std::uint8_t bits = 0;
            bits |= state[kScanLeft] ? kLeft : 0;
            bits |= state[kScanRight] ? kRight : 0;
            bits |= state[kScanZ] ? kJump : 0;
            bits |= state[kScanX] ? kShoot : 0;
            keys_.Observe(bits);
            recorded_.push_back(bits);
            SetScriptedInput(state, pad);
            return true;
        }
        SIntent in;
        if (child_) {
            in = ChildIntent();
        } else {
            if (!ParentIntent(in)) {
                return false;
            }
        }
        const std::uint8_t bits = keys_.Next(in);
        if (!child_) {
            recorded_.push_back(bits);
        }
        unsigned char state[256] = {};
        state[kScanLeft] = (bits & kLeft) ? 1 : 0;
        state[kScanRight] = (bits & kRight) ? 1 : 0;
        state[kScanZ] = (bits & kJump) ? 1 : 0;
        state[kScanX] = (bits & kShoot) ? 1 : 0;
        SetScriptedInput(state, 0);
        return true;
    }

    void AfterUpdate(int frame, const FrameSnapshot& snapshot) override {
        view_ = Look(snapshot);
        if (child_) {
            ChildAfter();
            return;
        }
        if (view_.phase != lastPhase_ ||
            (view_.phase == GamePhase::Play && view_.map != lastMap_)) {
            std::fprintf(stderr, "frame %6d: phase %d map %2d hp %2d time %5d\n", frame,
                         static_cast<int>(view_.phase), view_.map, view_.hp, view_.time);
            char note[128];
            std::snprintf(note, sizeof note, "frame %d: %s", frame,
                          view_.phase == GamePhase::Play
                              ? ("map " + std::to_string(view_.map)).c_str()
                          : view_.phase == GamePhase::VictoryPause ? "the boss is down"
                          : view_.phase == GamePhase::Ending       ? "the ending"
                                                                   : "the title");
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
    const std::vector<std::pair<int, std::string>>& Notes() const { return notes_; }
    bool Finished() const { return finished_; }
    int BossDownFrame() const { return bossDownFrame_; }
    int BossDownTime() const { return bossDownTime_; }
    int Decisions() const { return decisions_; }

  private:
    // ---- the parent: the run that is kept ----
    bool ParentIntent(SIntent& in) {
        if (frame_ > 30000) {
            std::fprintf(stderr, "giving up at frame %d\n", frame_);
            return false;
        }
        if (frame_ == 0) {
            return true;
        }
        switch (view_.phase) {
        case GamePhase::Title:
            if (sawEnding_) {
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
        in = Apply(kCandidates[chosen_], view_, Goal(view_.map), kCommitFrames - movesLeft_, keys_);
        --movesLeft_;
        return true;
    }

    // Nothing that could hurt or stop the player is near enough to need a look ahead.
    bool Calm(const SView& v) const {
        if (Goal(v.map).kind != SGoal::RightEdge) {
            return false;
        }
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

    SGoal Goal(int map) const {
        SGoal g;
        if (map == bossMap_) {
            g.kind = SGoal::Boss;
        }
        for (const auto& pit : pits_) {
            if (pit.first == map) {
                g.kind = SGoal::Pit;
                g.pitX = pit.second;
            }
        }
        for (const auto& climb : climbs_) {
            if (climb.first == map) {
                g.kind = SGoal::Climb;
                g.pitX = climb.second;
            }
        }
        return g;
    }

    int NextMap(int map) const {
        for (std::size_t i = 0; i + 1 < route_.size(); ++i) {
            if (route_[i] == map) {
                return route_[i + 1];
            }
        }
        return -1;
    }

    // Forks one child per candidate and keeps the best.
    void Decide() {
        ++decisions_;
        std::vector<pid_t> pids(kCandidateCount, -1);
        std::vector<int> reads(kCandidateCount, -1);
        std::fflush(stdout);
        std::fflush(stderr);
        for (int i = 0; i < kCandidateCount; ++i) {
            int fds[2];
            if (pipe(fds) != 0) {
                continue;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                child_ = true;
                chosen_ = i;
                movesLeft_ = kCommitFrames;
                childFrames_ = 0;
                out_ = fds[1];
                start_ = view_;
                minHp_ = view_.hp;
                mapChangeAt_ = -1;
                // The child goes on from here in BeforeFrame.
                return;
            }
            close(fds[1]);
            pids[i] = pid;
            reads[i] = fds[0];
        }
        double best = -std::numeric_limits<double>::infinity();
        int bestIndex = 0;
        std::vector<double> scores;
        for (int i = 0; i < kCandidateCount; ++i) {
            SOutcome outcome{-std::numeric_limits<double>::infinity(), 1};
            if (reads[i] >= 0) {
                if (read(reads[i], &outcome, sizeof outcome) != sizeof outcome) {
                    outcome.score = -std::numeric_limits<double>::infinity();
                }
                close(reads[i]);
            }
            if (pids[i] > 0) {
                int status = 0;
                waitpid(pids[i], &status, 0);
            }
            scores.push_back(outcome.score);
            if (outcome.score > best) {
                best = outcome.score;
                bestIndex = i;
            }
        }
        chosen_ = bestIndex;
        movesLeft_ = kCommitFrames;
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
        const SGoal goal = Goal(view_.map == start_.map ? start_.map : view_.map);
        if (movesLeft_ > 0) {
            const SIntent in =
                Apply(kCandidates[chosen_], view_, goal, kCommitFrames - movesLeft_, keys_);
            --movesLeft_;
            return in;
        }
        return Policy(view_, goal);
    }

    void ChildAfter() {
        ++childFrames_;
        minHp_ = std::min(minHp_, view_.hp);
        if (mapChangeAt_ < 0 && view_.map != start_.map) {
            mapChangeAt_ = childFrames_;
            mapChangedTo_ = view_.map;
            hpAtChange_ = view_.hp;
        }
        const bool dead = view_.hp <= 0;
        const bool bossDown = view_.phase == GamePhase::VictoryPause;
        if (childFrames_ < kHorizon && !dead && !bossDown && mapChangeAt_ < 0) {
            return;
        }
        SOutcome outcome{Score(dead, bossDown), dead ? 1 : 0};
        if (write(out_, &outcome, sizeof outcome) != sizeof outcome) {
            _exit(1);
        }
        _exit(0);
    }

    double Score(bool dead, bool bossDown) const {
        const double hpLost = start_.hp - minHp_;
        if (dead) {
            return -1e9 + childFrames_;
        }
        if (bossDown) {
            return 1e9 - childFrames_;
        }
        if (mapChangeAt_ >= 0) {
            if (mapChangedTo_ == NextMap(start_.map)) {
                return 1e7 - mapChangeAt_ * 10.0 - (start_.hp - hpAtChange_) * 400.0;
            }
            return -1e8;
        }
        const SGoal goal = Goal(start_.map);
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
        return progress - hpLost * 400.0 - (view_.stun > 0 ? 50.0 : 0.0);
    }

    void SaveSoFar() const;

    std::vector<int> route_;
    std::vector<std::pair<int, float>> pits_;
    std::vector<std::pair<int, float>> climbs_;
    int bossMap_;
    const InputScript* prefix_;
    std::string out_path_;

    SView view_;
    CKeys keys_;
    int frame_ = 0;
    int chosen_ = 0;
    int movesLeft_ = 0;
    int decisions_ = 0;
    std::vector<std::uint8_t> recorded_;
    std::vector<std::pair<int, std::string>> notes_;
    GamePhase lastPhase_ = GamePhase::Title;
    int lastMap_ = -1;
    bool sawEnding_ = false;
    int titleFrames_ = 0;
    bool finished_ = false;
    int bossDownFrame_ = -1;
    int bossDownTime_ = 0;

    bool child_ = false;
    int out_ = -1;
    int childFrames_ = 0;
    SView start_;
    int minHp_ = 0;
    int mapChangeAt_ = -1;
    int mapChangedTo_ = -1;
    int hpAtChange_ = 0;
};

std::string KeyLine(std::uint8_t bits) {
    std::string line;
    auto add = [&](const char* name) {
        if (!line.empty()) {
            line += ' ';
        }
        line += name;
    };
    if (bits & kLeft) {
        add("left");
    }
    if (bits & kRight) {
        add("right");
    }
    if (bits & kJump) {
        add("z");
    }
    if (bits & kShoot) {
        add("x");
    }
    return line;
}

bool WriteScript(const std::string& path, const CPlanner& planner, const std::string& header) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    std::fprintf(f, "%s", header.c_str());
    const auto& keys = planner.Recorded();
    const auto& notes = planner.Notes();
    std::size_t note = 0;
    std::size_t i = 0;
    while (i < keys.size()) {
        while (note < notes.size() && static_cast<std::size_t>(notes[note].first) <= i) {
            std::fprintf(f, "# %s\n", notes[note].second.c_str());
            ++note;
        }
        std::size_t j = i + 1;
        std::size_t nextNote =
            note < notes.size() ? static_cast<std::size_t>(notes[note].first) : keys.size();
        while (j < keys.size() && j < nextNote && keys[j] == keys[i]) {
            ++j;
        }
        const std::string line = KeyLine(keys[i]);
        if (j - i == 1) {
            std::fprintf(f, "%s\n", line.c_str());
        } else if (line.empty()) {
            std::fprintf(f, "*%zu\n", j - i);
        } else {
            std::fprintf(f, "%s *%zu\n", line.c_str(), j - i);
        }
        i = j;
    }
    return std::fclose(f) == 0;
}

void CPlanner::SaveSoFar() const {
    if (!child_ && !out_path_.empty()) {
        WriteScript(out_path_, *this, "# A run in the making: velkaronde-planner's work so far.\n");
    }
}

std::vector<int> ParseList(const char* text) {
    std::vector<int> list;
    for (const char* p = text; *p != '\0';) {
        char* end = nullptr;
        list.push_back(static_cast<int>(std::strtol(p, &end, 10)));
        p = *end == ',' ? end + 1 : end;
        if (end == p && *p != '\0') {
            break;
        }
    }
    return list;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: velkaronde-planner --out SCRIPT [--prefix SCRIPT] [--route 0,1,...]\n"
                 "                          [--seed N] [--pit MAP:X]... [--climb MAP:X]...\n"
                 "                          [--boss MAP]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    std::vector<int> route = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 24};
    std::vector<std::pair<int, float>> pits = {{13, 35 * 32.0f}};
    int bossMap = 24;
    std::uint64_t seed = 1;
    bool pitsGiven = false;
    std::vector<std::pair<int, float>> climbs;
    std::string prefixPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return Usage();
        }
        const char* value = argv[++i];
        if (arg == "--out") {
            out = value;
        } else if (arg == "--prefix") {
            prefixPath = value;
        } else if (arg == "--route") {
            route = ParseList(value);
        } else if (arg == "--seed") {
            seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--boss") {
            bossMap = std::atoi(value);
        } else if (arg == "--climb") {
            int map = 0;
            float x = 0;
            if (std::sscanf(value, "%d:%f", &map, &x) != 2) {
                return Usage();
            }
            climbs.push_back({map, x});
        } else if (arg == "--pit") {
            if (!pitsGiven) {
                pits.clear();
                pitsGiven = true;
            }
            int map = 0;
            float x = 0;
            if (std::sscanf(value, "%d:%f", &map, &x) != 2) {
                return Usage();
            }
            pits.push_back({map, x});
        } else {
            return Usage();
        }
    }
    if (out.empty() || route.empty()) {
        return Usage();
    }

    InputScript prefix;
    if (!prefixPath.empty()) {
        std::string text;
        std::FILE* f = std::fopen(prefixPath.c_str(), "rb");
        if (f == nullptr) {
            std::fprintf(stderr, "velkaronde-planner: cannot read %s\n", prefixPath.c_str());
            return 2;
        }
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
            text.append(buffer, got);
        }
        std::fclose(f);
        InputScriptError error;
        if (!prefix.Parse(text, error)) {
            std::fprintf(stderr, "%s:%d: %s\n", prefixPath.c_str(), error.line,
                         error.message.c_str());
            return 2;
        }
    }
    CPlanner planner(route, pits, climbs, bossMap, prefixPath.empty() ? nullptr : &prefix, out);
    GameRunOptions options;
    options.host = PlatformHost::Offscreen;
    options.seed = seed;
    const int code = RunGame(options, &planner);
    if (code != 0) {
        return code;
    }
    std::string routeText;
    for (int map : route) {
        routeText += (routeText.empty() ? "" : " ") + std::to_string(map);
    }
    std::string header = "# A full playthrough for velkaronde-replay --seed " +
                         std::to_string(seed) +
                         ", written by velkaronde-planner.\n# Route: " + routeText + ".\n";
    std::string command = "velkaronde-planner";
    for (int i = 1; i < argc; ++i) {
        command += std::string(" ") + argv[i];
    }
    header += "# Made with (from the folder that holds file/): " + command + "\n";
    if (planner.BossDownFrame() >= 0) {
        header += "# The boss falls in frame " + std::to_string(planner.BossDownFrame()) +
                  " with " + std::to_string(planner.BossDownTime()) + " frames left.\n";
    }
    header += "# " + std::to_string(planner.Recorded().size()) + " frames in all.\n";
    if (!WriteScript(out, planner, header)) {
        std::fprintf(stderr, "velkaronde-planner: cannot write %s\n", out.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s: %zu frames, %d decisions, %s\n", out.c_str(),
                 planner.Recorded().size(), planner.Decisions(),
                 planner.Finished() ? "finished" : "NOT finished");
    return planner.Finished() ? 0 : 1;
}
