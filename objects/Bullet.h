// A shot from the player (owner 0) or an enemy (owner 1); any other owner hits nobody.
#pragma once

#include "objects/GameObject.h"

class CBullet : public CGMainObject {
  public:
    // Draws the picture of a player's shot from `state`'s random numbers.
    CBullet(GameState& state, float x, float y, float vx, float vy, float width, float height,
            std::int32_t owner, std::int32_t power);
    // A shot with nothing set, to be filled in (a restored state).
    CBullet() { kind = ObjectKind::Bullet; }

    std::unique_ptr<CGMainObject> Clone() const override {
        return std::make_unique<CBullet>(*this);
    }
    void Update() override;
    void Draw(DrawList& out) const override;

    std::int32_t owner = 0;
    std::int32_t power = 0;
    std::int32_t picture = 0; // which of the shot pictures it shows
};
