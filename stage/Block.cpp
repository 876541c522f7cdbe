#include "stage/Block.h"

#include "objects/Arithmetic.h"
#include "objects/AssetCatalogue.h"
#include "objects/DrawList.h"
#include "objects/GameState.h"
#include "objects/Sprite.h"

CBlock::CBlock(float blockLeft, float blockTop, float blockWidth, float blockHeight) {
    left = blockLeft;
    top = blockTop;
    width = blockWidth;
    height = blockHeight;
    kind = ObjectKind::Block;
    alive = true;
}

void CBlock::Draw(DrawList& out) const {
    const float scroll = static_cast<float>(state->scrollX);
    const float screenLeft = left - scroll;
    out.Rect(ScreenPosition(screenLeft), ScreenPosition(top), ScreenPosition(left + width - scroll),
             ScreenPosition(top + height), Rgb(255, 255, 255), true);
    const CSprite* picture = state->art != nullptr ? state->art->block : nullptr;
    if (picture == nullptr) {
        return;
    }
    // One copy of the block image per tile; a width that is not a whole number of tiles gets
    // one more column reaching past the white rectangle.
    constexpr int kTile = assets::kTileSize;
    for (int r = 0; static_cast<float>(r) < height / static_cast<float>(kTile); ++r) {
        for (int c = 0; static_cast<float>(c) < width / static_cast<float>(kTile); ++c) {
            picture->DrawPlain(out, 0, screenLeft + static_cast<float>(kTile * c),
                               top + static_cast<float>(kTile * r));
        }
    }
}
