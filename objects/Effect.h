// The player's death: an explosion with the game-over tune; when it ends, a new game starts.
#pragma once

#include "objects/GameObject.h"

class CEffect : public CGMainObject {
  public:
    // Stops the stage music and starts the tune in `state`.
    CEffect(GameState& state, float x, float y);
    // An effect with nothing set and no tune started, to be filled in (a restored state).
    CEffect() { kind = ObjectKind::Effect; }

    std::unique_ptr<CGMainObject> Clone() const override {
        return std::make_unique<CEffect>(*this);
    }
    void Update() override;
    void Draw(DrawList& out) const override;
};
