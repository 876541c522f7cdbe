// The character the player steers: walks, jumps, shoots, takes hits and scrolls the view.
#pragma once

#include "objects/GameObject.h"

class CPlayer : public CGMainObject {
  public:
    CPlayer(GameObjectList* list, CSprite* playerSprite);

    void Init() override;
    void Update() override;
    void Draw() override;

    void Damage(std::int32_t amount) override;
    void Move();
    void CheckContacts();

    std::int32_t shotTimer = 0;
    std::int32_t stunTimer = 0;
    std::int32_t invincibleTimer = 0;
};
