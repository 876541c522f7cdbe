// A pick-up left by a defeated enemy: type 0 restores hit points, type 1 adds play time.
#pragma once

#include "objects/GameObject.h"

class CItem : public CGMainObject {
  public:
    CItem(float x, float y, float width, float height, std::int32_t type);

    void Draw() override;

    std::int32_t type = 0;
};
