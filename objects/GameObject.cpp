#include "objects/GameObject.h"

#include "objects/GameState.h"

// Every sum below is formed in float, in the order written, so that the edges compare exactly as
// they always have (an object resting 0.3 px above a block, a bottom edge level with its top).

bool CGMainObject::HitTest(const CGMainObject* other) const {
    return left + width > other->left && other->left + other->width > left &&
           top + height > other->top && other->top + other->height > top;
}

void CGMainObject::CollideWithBlocks() {
    if (state == nullptr) {
        return;
    }
    for (const std::unique_ptr<CGMainObject>& block : state->objects) {
        if (block->kind != ObjectKind::Block) {
            continue;
        }
        const CGMainObject& b = *block;
        // Which of this object's edges lie in the block's rows and columns, without any step.
        const bool bottomInRows = top + height >= b.top && b.top + b.height >= top + height;
        const bool topInRows = b.top + b.height >= top && top >= b.top;
        const bool rightInColumns = left + width >= b.left && b.left + b.width >= left + width;
        const bool leftInColumns = b.left + b.width >= left && left >= b.left;

        // 1. The right edge after this frame's horizontal step.
        if (left + width + vx >= b.left && b.left + b.width >= left + width + vx) {
            if (bottomInRows) {
                vx = 0.0f;
            }
            if (topInRows) {
                vx = 0.0f;
            }
        }
        // 2. The left edge after the step (vx as test 1 left it).
        if (b.left + b.width >= left + vx && left + vx >= b.left) {
            if (bottomInRows) {
                vx = 0.0f;
            }
            if (topInRows) {
                vx = 0.0f;
            }
        }
        // 3. Landing: the bottom edge after the vertical step.
        if (vy > 0.0f && top + height + vy >= b.top && b.top + b.height >= top + height + vy) {
            if (rightInColumns) {
                vy = 0.0f;
                inAir = false;
            }
            if (leftInColumns) {
                vy = 0.0f;
                inAir = false;
            }
        }
        // 4. Head: the top edge after the step; a bump keeps the object in the air.
        if (vy < 0.0f && b.top + b.height >= top + vy && top + vy >= b.top) {
            if (rightInColumns) {
                vy = 0.0f;
            }
            if (leftInColumns) {
                vy = 0.0f;
            }
        }
    }
}
