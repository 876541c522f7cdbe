// What a player expects to see and hear around the game's frames: sound effects, an enemy's
// white flash when it is hit, a red flash at the screen's edges when the hero is hurt, the boss's
// health bar, the hurry-up cue, a clear clock, and the GAME OVER / TIME UP captions. All of it is
// read from the per-frame snapshot (what changed since the last frame), played on the shell's
// own effect channels and drawn over the game's finished frame, so the game's frames, sounds and
// trace never see it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Handles.h"
#include "scene/FrameSnapshot.h"
#include "shell/Settings.h"

namespace feedback {

enum class Effect {
    Shot,
    EnemyHit,
    EnemyDown,
    Pickup,
    Hurt,
    Death,
    BossHit,
    BossDown,
    MapChange,
    Pause,
    MenuMove,
    MenuChoose,
};
constexpr int kEffectCount = 12;
// "file/effects/shot.ogg"
const char* EffectPath(Effect effect);

constexpr int kEnemyFlashFrames = 6; // an enemy shows white this long after a hit

// What changed from one game frame to the next.
struct Changes {
    std::vector<Effect> effects; // each at most once, in the order of Effect
    bool hurt = false;           // the hero lost hit points and lives
    bool died = false;           // the hero fell this frame
    bool timeUp = false;         // ... because the clock ran out
    bool hurryUp = false;        // the hurry-up music began
};

// Compares each game frame's snapshot with the last one. Enemies are followed from frame to
// frame by their order in the list (they keep it; new ones come at the end), their name and
// their place; one that is gone on the same map was destroyed, since nothing else takes one out.
class FrameWatch {
  public:
    // The first frame, and the first after Forget, compares nothing.
    const Changes& Step(const FrameSnapshot& now);
    void Forget() { haveLast_ = false; }
    // Frames of white left for each object of the last snapshot (0 for all but hit enemies).
    const std::vector<int>& Flash() const { return flash_; }

  private:
    struct Enemy {
        std::string name;
        float x = 0.0f;
        float y = 0.0f;
        std::int32_t hp = 0;
        int flash = 0;
    };
    void Add(Effect effect);

    bool haveLast_ = false;
    GamePhase phase_ = GamePhase::Title;
    std::int32_t map_ = 0;
    std::int32_t timeCount_ = 0;
    bool hurryUp_ = false;
    bool havePlayer_ = false;
    std::int32_t playerHp_ = 0;
    std::int32_t shotTimer_ = 0;
    std::vector<Enemy> enemies_;
    std::vector<Enemy> next_;
    std::vector<int> flash_;
    Changes changes_;
};

// The effects, the overlays and their state. Start after the platform has started.
class Feedback {
  public:
    // Loads the effects (a missing or broken file is one warning, and that effect is silent)
    // and the fonts.
    void Start();
    // The effects' volume from the settings (mute silences them as it does the music).
    void ApplyVolume(const shell::Settings& settings);
    // A sound of the menus: Pause, MenuMove or MenuChoose (any effect plays).
    void MenuSound(Effect effect);
    // After each game frame: plays what changed and draws over the frame.
    void AfterGame(const FrameSnapshot& now, const shell::Settings& settings);
    // The game jumped to another state (a practice load): nothing of the frames before it is
    // compared with the next one, and the flashes and captions of the last frames are gone.
    void Forget();
    // Over the title screen: the player's own start keys when jump or shoot are rebound, and
    // where the menu is.
    void DrawTitle(const shell::Settings& settings);

    // Effects played since the start, by kind (for tests).
    const std::array<int, kEffectCount>& PlayedCounts() const { return played_; }

  private:
    void Play(Effect effect);
    void DrawEnemyFlashes(const FrameSnapshot& now);
    void DrawHurtFlash();
    void DrawBossBar(const FrameSnapshot& now);
    void DrawClock(const FrameSnapshot& now, const shell::Settings& settings);
    void DrawCaption(const std::string& text, int y, std::uint32_t color);

    FrameWatch watch_;
    std::array<EffectHandle, kEffectCount> effects_{};
    std::array<int, kEffectCount> played_{};
    FontHandle font_;
    FontHandle bigFont_;
    FontHandle smallFont_;
    int hurtFrames_ = 0;
    int hurryFrames_ = 0;
    bool dead_ = false;
    bool timeUp_ = false;
    float bossShown_ = -1.0f; // the bar's trailing part, in hit points
};

} // namespace feedback
