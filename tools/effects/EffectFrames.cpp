// velkaronde-effect-frames: replays an input script through the session on the offscreen host and
// lists, frame by frame, what the shell's feedback makes of each game frame: the effects it plays,
// the hurt, death, time-up and hurry-up cues, and every enemy that shows white (its place in the
// frame's object list and the frames of white it has left). Two lists from two builds show where
// the feedback moved.
//
//   velkaronde-effect-frames SCRIPT FRAMES [SEED]   (from the folder that holds file/)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/player/Feedback.h"
#include "app/session/FrameFeature.h"
#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "input/Input.h"
#include "input/InputScript.h"

namespace {

const char* const kEffectNames[feedback::kEffectCount] = {
    "Shot",    "EnemyHit", "EnemyDown", "Pickup", "Hurt",     "Death",
    "BossHit", "BossDown", "MapChange", "Pause",  "MenuMove", "MenuChoose",
};

class EffectList : public FrameFeature {
  public:
    EffectList(const InputScript& script, int frames) : script_(script), frames_(frames) {}

    Verdict Begin(int frame, GameSession& /*session*/) override { return GoOn(frame < frames_); }

    bool GameInput(InputFrame& input) override {
        input = script_.FrameAt(frame_);
        return true;
    }

    void AfterGame(int frame, const GameSession& session) override {
        ++frame_;
        const feedback::Changes& changes = watch_.Step(session.Snapshot(), session.Events());
        for (feedback::Effect effect : changes.effects) {
            std::printf("%d %s\n", frame, kEffectNames[static_cast<int>(effect)]);
        }
        const std::pair<bool, const char*> cues[] = {{changes.hurt, "hurt"},
                                                     {changes.died, "died"},
                                                     {changes.timeUp, "timeUp"},
                                                     {changes.hurryUp, "hurryUp"}};
        for (const auto& cue : cues) {
            if (cue.first) {
                std::printf("%d %s\n", frame, cue.second);
            }
        }
        const std::vector<int>& flash = watch_.Flash();
        for (std::size_t i = 0; i < flash.size(); ++i) {
            if (flash[i] > 0) {
                std::printf("%d flash %zu=%d\n", frame, i, flash[i]);
            }
        }
    }

  private:
    const InputScript& script_;
    int frames_;
    int frame_ = 0;
    feedback::FrameWatch watch_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: velkaronde-effect-frames SCRIPT FRAMES [SEED]\n");
        return 2;
    }
    std::string text;
    std::string error;
    InputScript script;
    InputScriptError parseError;
    if (!ReadScriptFile(argv[1], text, error) || !script.Parse(text, parseError)) {
        std::fprintf(stderr, "velkaronde-effect-frames: %s: cannot read the script %s\n", argv[1],
                     error.empty() ? parseError.message.c_str() : error.c_str());
        return 1;
    }
    GameRunOptions options;
    options.host = PlatformHost::Offscreen;
    options.seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    options.draw = false;
    EffectList list(script, std::atoi(argv[2]));
    return RunGame(options, {&list});
}
