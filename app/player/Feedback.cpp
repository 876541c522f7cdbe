/*
 * Turns a game frame's events into sounds and its snapshot into overlays drawn on top of the
 * picture. FrameWatch boils the events down to a set of changes and keeps a flash counter for each
 * object; Feedback plays the effects, starts its own timers from the changes and draws whatever is
 * still running. Start must come first, since it loads the effect and font handles the rest uses.
 * AfterGame then has to run once per game frame, as the timers count calls, and Forget clears them
 * when the game jumps to another state.
 */
#include "app/player/Feedback.h"

#include <algorithm>
#include <cstdio>

#include "objects/AssetCatalogue.h"
#include "platform/Platform.h"
#include "shell/KeyNames.h"

namespace feedback {

namespace {

constexpr int kHurtFrames = 14;   // the red edge fades over this many frames
constexpr int kHurryFrames = 150; // "HURRY UP" stays two and a half seconds
// 15 frames on and 15 off make a full blink of 30 frames.
constexpr int kBlinkFrames = 15;  // the clock's blink, on and off
// The game's clock, as the status display draws it.
constexpr int kClockLeft = 536;
constexpr int kClockTop = 6;
constexpr int kClockRight = 634;
constexpr int kClockBottom = 38;

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kYellow = 0xFFD040;
constexpr Color kRed = 0xE02020;
constexpr Color kPanel = 0x100408;
constexpr Color kFrame = 0x801818;
constexpr Color kTitleList = 0x161220; // the title picture's panel behind its list of keys

// Indexed by the value of Effect, so the paths must stay in the order of the enum and match
// kEffectCount.
const char* const kPaths[kEffectCount] = {
    "file/effects/shot.ogg",     "file/effects/enemy_hit.ogg", "file/effects/enemy_down.ogg",
    "file/effects/pickup.ogg",   "file/effects/hurt.ogg",      "file/effects/death.ogg",
    "file/effects/boss_hit.ogg", "file/effects/boss_down.ogg", "file/effects/map_change.ogg",
    "file/effects/pause.ogg",    "file/effects/menu_move.ogg", "file/effects/menu_choose.ogg",
};

// The outline lies one pixel outside the given box, so the shade does not cover it.
void Panel(int x1, int y1, int x2, int y2) {
    DrawRect(x1 - 1, y1 - 1, x2 + 1, y2 + 1, kFrame, false);
    DrawShade(x1, y1, x2, y2, kPanel, 220);
}

} // namespace

// A value outside the enum gives an empty path; a negative one becomes a huge index in the cast
// and fails the same check.
const char* EffectPath(Effect effect) {
    const auto index = static_cast<std::size_t>(effect);
    return index < static_cast<std::size_t>(kEffectCount) ? kPaths[index] : "";
}

// Several hits in one frame give one sound: an effect already in the list is not added again.
void FrameWatch::Add(Effect effect) {
    if (std::find(changes_.effects.begin(), changes_.effects.end(), effect) ==
        changes_.effects.end()) {
        changes_.effects.push_back(effect);
    }
}

// Old flashes are counted down before the events are read, so a new hit keeps its full 6 frames
// for this frame's drawing. The events must be taken in order, because a removal shifts the places
// that later events refer to. The result is a reference to a member and is overwritten by the next
// call.
const Changes& FrameWatch::Step(const FrameSnapshot& now, const GameEvents& events) {
    changes_ = Changes{};
    for (int& frames : flash_) {
        frames = std::max(frames - 1, 0);
    }
    bool timeUp = false;
    for (const GameEvents::Happened& happened : events.happened) {
        const auto place = static_cast<std::size_t>(happened.place);
        switch (happened.what) {
        case Happening::Shot:
            Add(Effect::Shot);
            break;
        case Happening::EnemyHit:
        case Happening::BossHit:
            Add(happened.what == Happening::BossHit ? Effect::BossHit : Effect::EnemyHit);
            // A negative place has no object to flash, yet its sound still plays. The signed value
            // is tested because the cast one would be huge and the resize below would try to reach
            // it.
            if (happened.place >= 0) {
                // The counters were sized to the last snapshot, so an object added since then can
                // lie past their end.
                if (place >= flash_.size()) {
                    flash_.resize(place + 1, 0);
                }
                flash_[place] = kEnemyFlashFrames;
            }
            break;
        case Happening::EnemyDown:
            Add(Effect::EnemyDown);
            break;
        case Happening::BossDown:
            Add(Effect::BossDown);
            break;
        case Happening::Hurt:
            changes_.hurt = true;
            Add(Effect::Hurt);
            break;
        case Happening::Died:
            changes_.died = true;
            Add(Effect::Death);
            break;
        case Happening::TimeUp:
            timeUp = true;
            break;
        case Happening::Pickup:
            Add(Effect::Pickup);
            break;
        case Happening::MapChange:
            Add(Effect::MapChange);
            break;
        case Happening::MapShown:
            flash_.clear();
            break;
        case Happening::Removed:
            if (happened.place >= 0 && place < flash_.size()) {
                // Later counters move down with their objects: with {0, 6, 3}, removing place 1
                // leaves {0, 3}.
                flash_.erase(flash_.begin() + happened.place);
            }
            break;
        case Happening::HurryUp:
            changes_.hurryUp = true;
            break;
        }
    }
    // Worked out after the loop, so it does not matter whether the death or the time-up came first
    // in the events.
    changes_.timeUp = changes_.died && timeUp;
    std::sort(changes_.effects.begin(), changes_.effects.end());
    // Off the field (the title, the ending) no enemy shows.
    if (now.phase != GamePhase::Play && now.phase != GamePhase::VictoryPause) {
        flash_.clear();
    }
    // Brings the counters level with this snapshot's objects: places added at the end start at 0,
    // and surplus ones are dropped.
    flash_.resize(now.objects.size(), 0);
    return changes_;
}

void Feedback::Start() {
    // Each handle is stored at its effect's enum value, which is how Play finds it.
    for (int i = 0; i < kEffectCount; ++i) {
        effects_[static_cast<std::size_t>(i)] = LoadEffectFile(kPaths[i]);
    }
    smallFont_ = MakeFont(assets::kFontFamily, 18, 1, 3, -1, 0);
    font_ = MakeFont(assets::kFontFamily, 24, 1, 3, -1, 0);
    bigFont_ = MakeFont(assets::kFontFamily, 48, 1, 3, -1, 0);
}

void Feedback::ApplyVolume(const shell::Settings& settings) {
    // Multiplying before dividing keeps the percentage from being cut to 0 by integer division at
    // volumes below the maximum.
    SetEffectsVolume(settings.mute ? 0 : settings.effectsVolume * 100 / shell::kMaxEffectsVolume);
}

void Feedback::Play(Effect effect) {
    const auto index = static_cast<std::size_t>(effect);
    // Counted for each request, whether or not the effect's file could be loaded.
    ++played_[index];
    PlayEffect(effects_[index]);
}

void Feedback::MenuSound(Effect effect) {
    Play(effect);
}

// The counts of played effects are kept. A bossShown_ of -1 makes the next bar start at the boss's
// current hit points, with no trail.
void Feedback::Forget() {
    watch_.Forget();
    hurtFrames_ = 0;
    hurryFrames_ = 0;
    dead_ = false;
    timeUp_ = false;
    bossShown_ = -1.0f;
}

// Timers are set from the changes first, then drawn, then counted down, so a hurt frame already
// shows the edge at full strength. The flashes and the clock go down before the boss bar and
// captions, which therefore lie on top.
void Feedback::AfterGame(const FrameSnapshot& now, const GameEvents& events,
                         const shell::Settings& settings) {
    const Changes& changes = watch_.Step(now, events);
    for (Effect effect : changes.effects) {
        Play(effect);
    }
    if (changes.hurt || changes.died) {
        hurtFrames_ = kHurtFrames;
    }
    if (changes.died) {
        dead_ = true;
        timeUp_ = changes.timeUp;
    }
    if (changes.hurryUp) {
        hurryFrames_ = kHurryFrames;
    }
    // The captions belong to play: a fall or the hurry-up in the victory pause shows none.
    if (now.phase != GamePhase::Play) {
        // timeUp_ can keep its old value here, because it is read only while dead_ is set and each
        // death writes it anew.
        dead_ = false;
        hurryFrames_ = 0;
    }

    if (settings.overlays) {
        DrawEnemyFlashes(now);
    }
    if (settings.hurtFlash && hurtFrames_ > 0) {
        DrawHurtFlash();
    }
    // Counted down outside the drawing test, so a flash runs out even while the setting hides it
    // and does not appear late when the setting is turned on.
    if (hurtFrames_ > 0) {
        --hurtFrames_;
    }
    const bool onField = now.phase == GamePhase::Play || now.phase == GamePhase::VictoryPause;
    if (onField) {
        DrawClock(now, settings);
    }
    if (settings.overlays && onField) {
        DrawBossBar(now);
        if (hurryFrames_ > 0) {
            DrawCaption("HURRY UP!", 150, kYellow);
        }
        if (dead_) {
            DrawCaption(timeUp_ ? "TIME UP" : "GAME OVER", 200, timeUp_ ? kYellow : kRed);
        }
    }
    if (hurryFrames_ > 0) {
        --hurryFrames_;
    }
}

// Relies on Step having lined up the counters with this same snapshot. The strength falls from 255
// with 6 frames left to 120 + 135 * 1 / 6 = 142 with one left, so the flash fades but stays
// visible until it ends.
void Feedback::DrawEnemyFlashes(const FrameSnapshot& now) {
    const std::vector<int>& flash = watch_.Flash();
    for (std::size_t i = 0; i < now.objects.size() && i < flash.size(); ++i) {
        const ObjectSnapshot& enemy = now.objects[i];
        if (flash[i] <= 0 || !enemy.image.Valid()) {
            continue;
        }
        // Only x is moved by the scroll; y is already a screen position.
        const int x = static_cast<int>(enemy.x - static_cast<float>(now.scrollX));
        const int y = static_cast<int>(enemy.y);
        // Twice: the sprite's own colours added twice over come out near white.
        const int strength = 120 + 135 * flash[i] / kEnemyFlashFrames;
        DrawImageAdded(x, y, static_cast<double>(enemy.drawScale), enemy.image,
                       enemy.direction != 0, strength);
        DrawImageAdded(x, y, static_cast<double>(enemy.drawScale), enemy.image,
                       enemy.direction != 0, strength);
    }
}

void Feedback::DrawHurtFlash() {
    // Bands that thin out towards the middle, fading as the frames pass.
    const int alpha = 150 * hurtFrames_ / kHurtFrames;
    for (int band = 0; band < 3; ++band) {
        const int inset = band * 10;
        const int depth = 10;
        // The outer band is the strongest: on the first frame alpha is 150 and the bands get 150,
        // 100 and 50; on the last it is 10 and they get 10, 6 and 3.
        const int a = alpha * (3 - band) / 3;
        DrawShade(0, inset, kScreenWidth, inset + depth, kRed, a);
        DrawShade(0, kScreenHeight - inset - depth, kScreenWidth, kScreenHeight - inset, kRed, a);
        // The side strips stop short of this band's top and bottom strips, so a band does not
        // shade its own corners twice.
        DrawShade(inset, inset + depth, inset + depth, kScreenHeight - inset - depth, kRed, a);
        DrawShade(kScreenWidth - inset - depth, inset + depth, kScreenWidth - inset,
                  kScreenHeight - inset - depth, kRed, a);
    }
}

// Shows the first boss found in the object list. The trail loses a ninetieth of full health per
// frame: with 90 hit points, a hit for 30 takes 30 frames to catch up. When the shown value is
// below the real one, as at the start value of -1, it jumps straight up to it.
void Feedback::DrawBossBar(const FrameSnapshot& now) {
    const ObjectSnapshot* boss = nullptr;
    for (const ObjectSnapshot& object : now.objects) {
        // Besides picking out the boss, a fullHp above 0 keeps the divisions by full below from
        // dividing by zero.
        if (object.kind == ObjectKind::Enemy && object.name == "boss" && object.fullHp > 0) {
            boss = &object;
            break;
        }
    }
    const float screenX = boss != nullptr ? boss->x - static_cast<float>(now.scrollX) : 0.0f;
    // The 80 pixels of margin keep the bar while the boss is just past the edge. Further out the
    // trail is reset, so damage from before does not drain again when the boss returns.
    if (boss == nullptr || screenX < -80.0f || screenX > static_cast<float>(kScreenWidth) + 80.0f) {
        bossShown_ = -1.0f;
        return;
    }
    const float full = static_cast<float>(boss->fullHp);
    // Hit points below zero count as 0, or the fill would run out to the left of the bar.
    const float hp = static_cast<float>(std::max(boss->hp, 0));
    // The lost part trails behind the bar for a moment, so each hit shows.
    bossShown_ = bossShown_ < hp ? hp : std::max(hp, bossShown_ - full / 90.0f);
    const int left = 200;
    const int right = 500;
    const int top = 446;
    const int bottom = 460;
    Panel(left - 64, top - 8, right + 8, bottom + 8);
    DrawFormattedText(left - 58, top - 6, kWhite, smallFont_, "BOSS");
    DrawRect(left, top, right, bottom, 0x301010, true);
    const int width = right - left;
    const int trail = left + static_cast<int>(static_cast<float>(width) * bossShown_ / full);
    const int fill = left + static_cast<int>(static_cast<float>(width) * hp / full);
    // The pale trail goes first and the red fill over it, leaving only the lost part pale; the
    // last strip is a highlight 3 pixels high.
    DrawRect(left, top, trail, bottom, 0xF0E0C0, true);
    DrawRect(left, top, fill, bottom, kRed, true);
    DrawRect(left, top, fill, top + 3, 0xFF7060, true);
}

// Either replaces the game's clock with a larger one or only tints it. The blink follows
// phaseFrames: on for frames 0 to 14, off for 15 to 29, and it stops when the time reaches 0.
void Feedback::DrawClock(const FrameSnapshot& now, const shell::Settings& settings) {
    const bool blinkOn =
        now.hurryUp && now.timeCount > 0 && (now.phaseFrames / kBlinkFrames) % 2 == 0;
    if (settings.highContrastClock) {
        const int frames = std::max(now.timeCount, 0);
        char text[32];
        // At 60 frames a second, 8865 frames give 2 minutes, 27 seconds and 45 frames over, and 45
        // * 100 / 60 = 75, so the text is "2:27.75".
        std::snprintf(text, sizeof text, "%d:%02d.%02d", frames / 3600, (frames % 3600) / 60,
                      (frames % 60) * 100 / 60);
        // Over the game's digits, and wide enough for the longer text.
        const int width = TextWidth(font_, text);
        // The box grows to the left once the text is wider than 88 pixels, keeping 5 pixels free
        // on either side; its right edge stays put.
        const int left = std::min(kClockLeft, kClockRight - 10 - width);
        DrawRect(left - 2, kClockTop - 2, kClockRight + 2, kClockBottom + 2, kWhite, false);
        DrawRect(left, kClockTop, kClockRight, kClockBottom, 0x000000, true);
        DrawFormattedText(kClockRight - 5 - width, kClockTop + 4, blinkOn ? kYellow : kWhite, font_,
                          "%s", text);
        // Here the blink shows as yellow digits, whatever the overlays setting says; the tint
        // below needs that setting.
        return;
    }
    if (blinkOn && settings.overlays) {
        DrawShade(kClockLeft, kClockTop, kClockRight, kClockBottom, kYellow, 110);
    }
}

void Feedback::DrawCaption(const std::string& text, int y, std::uint32_t color) {
    const int width = TextWidth(bigFont_, text.c_str());
    const int x = (kScreenWidth - width) / 2;
    DrawShade(0, y - 10, kScreenWidth, y + 62, 0, 140);
    // The text is passed as an argument and not as the format, so a percent sign in it is drawn as
    // it is.
    DrawFormattedText(x, y, color, bigFont_, "%s", text.c_str());
}

void Feedback::DrawTitle(const shell::Settings& settings) {
    const std::vector<int>& jump = settings.bindings.Keys(shell::Action::Jump);
    const std::vector<int>& shoot = settings.bindings.Keys(shell::Action::Shoot);
    // Whole key lists are compared, so a second key added beside the default counts as rebound
    // too.
    const bool rebound =
        jump != std::vector<int>{shell::kKeyZ} || shoot != std::vector<int>{shell::kKeyX};
    // With no key on either action there is no name to show, and the picture's own text is left
    // alone.
    if (rebound && !jump.empty() && !shoot.empty()) {
        // Over the picture's "Press Z", and over its Z and X in the key list.
        const std::string prompt = "Press " + shell::KeyName(jump.front());
        const int width = TextWidth(bigFont_, prompt.c_str());
        const int x = (kScreenWidth - width) / 2;
        // The box spans at least 218 to 422, so a short prompt still hides the picture's own one;
        // a longer prompt widens it.
        const int x1 = std::min(x, 228) - 10;
        const int x2 = std::max(x + width, 412) + 10;
        DrawRect(x1 - 1, 193, x2 + 1, 247, kFrame, false);
        DrawRect(x1, 194, x2, 246, kTitleList, true);
        DrawFormattedText(x, 196, kWhite, bigFont_, "%s", prompt.c_str());
        // The list's jump and shoot rows again, the labels moved along for a long key name.
        const std::string jumpKey = shell::KeyName(jump.front());
        const std::string shootKey = shell::KeyName(shoot.front());
        const int keys = std::max(TextWidth(smallFont_, jumpKey.c_str()),
                                  TextWidth(smallFont_, shootKey.c_str()));
        // The labels stay at 330 until a key name is wider than 82 pixels: one of 100 moves them
        // to 348, and both rows move together.
        const int labels = std::max(330, 228 + keys + 20);
        DrawRect(210, 320, 580, 372, kTitleList, true);
        DrawFormattedText(228, 323, kYellow, smallFont_, "%s", jumpKey.c_str());
        DrawFormattedText(labels, 323, kWhite, smallFont_, "jump");
        DrawFormattedText(228, 347, kYellow, smallFont_, "%s", shootKey.c_str());
        DrawFormattedText(labels, 347, kWhite, smallFont_, "shoot");
    }
    // Drawn whether or not the keys were rebound.
    const char* hint = "Esc: menu";
    const int width = TextWidth(smallFont_, hint);
    DrawShade(kScreenWidth - width - 18, 6, kScreenWidth - 6, 30, 0, 170);
    DrawFormattedText(kScreenWidth - width - 12, 8, kWhite, smallFont_, "%s", hint);
}

} // namespace feedback
