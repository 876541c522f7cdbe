#include "stage/Block.h"

#include "objects/Arithmetic.h"
#include "objects/AssetCatalogue.h"
#include "objects/GameGlobals.h"
#include "objects/Sprite.h"
#include "platform/Platform.h"

CBlock::CBlock(float blockLeft, float blockTop, float blockWidth, float blockHeight) {
    left = blockLeft;
    top = blockTop;
    width = blockWidth;
    height = blockHeight;
    kind = ObjectKind::Block;
    alive = true;
}

void CBlock::Draw() {
    const float scroll = static_cast<float>(ScrollX);
    const float screenLeft = left - scroll;
    DrawRect(ScreenPosition(screenLeft), ScreenPosition(top), ScreenPosition(left + width - scroll),
             ScreenPosition(top + height), MakeColor(255, 255, 255), true);
    if (BlockSprite == nullptr) {
        return;
    }
    // One copy of the block image per tile; a width that is not a whole number of tiles gets
    // one more column reaching past the white rectangle.
    constexpr int kTile = assets::kTileSize;
    for (int r = 0; static_cast<float>(r) < height / static_cast<float>(kTile); ++r) {
        for (int c = 0; static_cast<float>(c) < width / static_cast<float>(kTile); ++c) {
            BlockSprite->DrawPlain(0, screenLeft + static_cast<float>(kTile * c),
                                   top + static_cast<float>(kTile * r));
        }
    }
}
