/*
 * Builds a pick-up whose picture is chosen by type from the state's art, and draws it shifted by
 * the view's scroll. The constructor leaves the state pointer null, so the item must be added to a
 * state before it is drawn.
 */
#include "objects/Item.h"

#include "objects/DrawList.h"
#include "objects/GameState.h"
#include "objects/Sprite.h"

CItem::CItem(const GameState& owningState, float itemX, float itemY, float itemWidth,
             float itemHeight, std::int32_t itemType) {
    // The box's top-left corner is the position itself, not centred on it.
    left = itemX;
    top = itemY;
    width = itemWidth;
    height = itemHeight;
    x = itemX;
    y = itemY;
    kind = ObjectKind::Item;
    type = itemType;
    const GameArt* art = owningState.art;
    // A type outside the picture list, or a state without art, gives a null sprite, which Draw
    // skips.
    sprite =
        art != nullptr && itemType >= 0 && static_cast<std::size_t>(itemType) < art->items.size()
            ? art->items[static_cast<std::size_t>(itemType)]
            : nullptr;
    alive = true;
}

void CItem::Draw(DrawList& out) const {
    if (sprite != nullptr) {
        sprite->DrawFrame(out, 0, x - static_cast<float>(state->scrollX), y, 0.0f, 1.0f, false);
    }
}
