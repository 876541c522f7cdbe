#include "objects/Effect.h"

#include "objects/AssetCatalogue.h"
#include "objects/DrawList.h"
#include "objects/GameState.h"
#include "objects/Sprite.h"
#include "platform/Platform.h"

namespace {
using assets::kGameOverTune;
using assets::kStageMusic;
constexpr std::int32_t kLastCounter = 180; // dies in the Update that finds counter above this
constexpr std::int32_t kShownFrames = 80;
} // namespace

CEffect::CEffect(GameState& owningState, float effectX, float effectY) {
    state = &owningState;
    alive = true;
    counter = 0;
    frame = 0;
    x = effectX;
    y = effectY;
    kind = ObjectKind::Effect;
    // Only the stage music stops; hurry-up music goes on under the tune.
    owningState.StopTrack(kStageMusic);
    owningState.StartTrack(kGameOverTune, kPlayOnce);
}

void CEffect::Update() {
    // Cells 0, 1, 2, 1, four frames each.
    frame = (counter % 16) / 4;
    if (frame == 3) {
        frame = 1;
    }
    // Ends with the tune, or at the latest by the counter: a sound that failed to load reads as
    // playing, so only the counter ends such an effect.
    if (state->TrackPlaying(kGameOverTune) == 0 || counter > kLastCounter) {
        alive = false;
    }
    ++counter;
}

void CEffect::Draw(DrawList& out) const {
    const CSprite* picture = state->art != nullptr ? state->art->effect : nullptr;
    if (counter < kShownFrames && picture != nullptr) {
        picture->DrawFrame(out, frame, x - static_cast<float>(state->scrollX), y, 0.0f, 1.0f,
                           false);
    }
}
