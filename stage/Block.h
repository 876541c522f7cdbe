// A solid, motionless rectangle of terrain, owned by its map.
#pragma once

#include "objects/GameObject.h"

class CBlock : public CGMainObject {
  public:
    CBlock(float left, float top, float width, float height);

    void Draw() override;
};
