#include "objects/Item.h"

#include "objects/GameGlobals.h"
#include "objects/Sprite.h"

CItem::CItem(float itemX, float itemY, float itemWidth, float itemHeight, std::int32_t itemType) {
    // The box's top-left corner is the position itself, not centred on it.
    left = itemX;
    top = itemY;
    width = itemWidth;
    height = itemHeight;
    x = itemX;
    y = itemY;
    kind = ObjectKind::Item;
    type = itemType;
    sprite = itemType >= 0 && static_cast<std::size_t>(itemType) < ItemSprites.size()
                 ? ItemSprites[static_cast<std::size_t>(itemType)]
                 : nullptr;
    alive = true;
}

void CItem::Draw() {
    if (sprite != nullptr) {
        sprite->DrawFrame(0, x - static_cast<float>(ScrollX), y, 0.0f, 1.0f, false);
    }
}
