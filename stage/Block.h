// A solid, motionless rectangle of terrain. Its map keeps one of each; the game state gets its own
// copies while the map is shown.
#pragma once

#include "objects/GameObject.h"

class CBlock : public CGMainObject {
  public:
    CBlock(float left, float top, float width, float height);

    std::unique_ptr<CGMainObject> Clone() const override { return std::make_unique<CBlock>(*this); }
    void Draw(DrawList& out) const override;
};
