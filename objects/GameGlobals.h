// State shared across the game's subsystems for the whole run.
#pragma once

#include <cstdint>
#include <vector>

class CSprite;

extern std::int32_t ScrollX;    // horizontal view offset; written only by the player
extern std::int32_t StageWidth; // width of the shown map in pixels
extern std::int32_t TimeCount;  // remaining play time in frames; -1 once it has run out

constexpr int kSoundSlots = 20;
// 0 stage music, 1 hurry-up music, 2 title music, 3 ending music, 4 game-over tune; 5..19 hold 0.
extern int SoundHandles[kSoundSlots];

extern CSprite* BlockSprite;
extern CSprite* EffectSprite;
extern std::vector<CSprite*> ItemSprites;   // aitem1..4
extern std::vector<CSprite*> BulletSprites; // tama1..6; entry 0 for enemy shots
