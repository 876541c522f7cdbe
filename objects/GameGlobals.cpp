/*
 * Defines the shared globals with starting values: zeros, null sprite pointers and empty lists.
 */
#include "objects/GameGlobals.h"

std::int32_t ScrollX = 0;
std::int32_t StageWidth = 0;
std::int32_t TimeCount = 0;
int SoundHandles[kSoundSlots] = {};
CSprite* BlockSprite = nullptr;
CSprite* EffectSprite = nullptr;
std::vector<CSprite*> ItemSprites;
std::vector<CSprite*> BulletSprites;
