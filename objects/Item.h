// A pick-up left by a defeated enemy: type 0 restores hit points, type 1 adds play time.
#pragma once

#include "objects/GameObject.h"

class CItem : public CGMainObject {
  public:
    CItem(const GameState& state, float x, float y, float width, float height, std::int32_t type);

    std::unique_ptr<CGMainObject> Clone() const override { return std::make_unique<CItem>(*this); }
    void Draw(DrawList& out) const override;

    std::int32_t type = 0;
};
