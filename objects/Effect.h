// The player's death: an explosion with the game-over tune; when it ends, a new game starts.
#pragma once

#include "objects/GameObject.h"

class CEffect : public CGMainObject {
  public:
    CEffect(float x, float y);

    void Update() override;
    void Draw() override;
};
