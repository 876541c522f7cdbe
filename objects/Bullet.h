// A shot from the player (owner 0) or an enemy (owner 1); any other owner hits nobody.
#pragma once

#include "objects/GameObject.h"

class CBullet : public CGMainObject {
  public:
    CBullet(float x, float y, float vx, float vy, float width, float height, std::int32_t unused,
            std::int32_t owner, std::int32_t shooterDirection, std::int32_t power,
            GameObjectList* list, CSprite* unusedSprite);

    void Update() override;
    void Draw() override;

    std::int32_t owner = 0;
    std::int32_t power = 0;
};
