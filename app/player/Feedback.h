// What a player expects to see and hear around the game's frames: sound effects, an enemy's
// white flash when it is hit, a red flash at the screen's edges when the hero is hurt, the boss's
// health bar, the hurry-up cue, a clear clock, and the GAME OVER / TIME UP captions. What to play
// comes from what the rules say happened in the frame (its events); what to draw over from the
// frame's snapshot. All of it is played on the shell's own effect channels and drawn over the
// game's finished frame, so the game's frames, sounds and trace never see it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "objects/GameState.h"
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

// What a game frame brought that the player hears or sees.
struct Changes {
    std::vector<Effect> effects; // each at most once, in the order of Effect
    bool hurt = false;           // the hero lost hit points and lives
    bool died = false;           // the hero fell this frame
    bool timeUp = false;         // ... because the clock ran out
    bool hurryUp = false;        // the hurry-up music began
};

// Reads each game frame's events. A hit enemy's flash stays with it from frame to frame by its
// place in the object list, which moves only where the events say an object was taken out or
// the map's objects were put in place anew.
class FrameWatch {
  public:
    // `events` are the game frame's that `now` shows the end of.
    const Changes& Step(const FrameSnapshot& now, const GameEvents& events);
    // The next frame's list is another game's (a practice load): no flash carries over.
    void Forget() { flash_.clear(); }
    // Frames of white left for each object of the last snapshot (0 for all but hit enemies).
    const std::vector<int>& Flash() const { return flash_; }

  private:
    void Add(Effect effect);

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
    // After each game frame: plays what its events say happened and draws over the frame.
    void AfterGame(const FrameSnapshot& now, const GameEvents& events,
                   const shell::Settings& settings);
    // The game jumped to another state (a practice load): the flashes and captions of the last
    // frames are gone.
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
