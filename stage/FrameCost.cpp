/*
 * Estimates the pictures and box tests of a map's first frame from its width, blocks and enemies,
 * and words a warning when either count is over its limit.
 */
#include "stage/FrameCost.h"

#include <cmath>

#include "objects/AssetCatalogue.h"
#include "stage/Block.h"

namespace {

// Copies of a tile's image a block side of `pixels` takes: a part tile counts whole.
std::int64_t TilesAcross(float pixels) {
    constexpr float kTile = static_cast<float>(assets::kTileSize);
    return pixels > 0.0f ? static_cast<std::int64_t>(std::ceil(pixels / kTile)) : 0;
}

} // namespace

SFrameCost FirstFrameCost(const CMapData& map) {
    SFrameCost cost;
    const std::int64_t width = map.width > 0 ? map.width : 0;
    // A width of 640 gives (10 + 1) * 8 = 88 squares: one column more than fits the width, eight
    // squares high.
    cost.draws = (width / 64 + 1) * 8;
    for (const auto& block : map.blocks) {
        cost.draws += 1 + TilesAcross(block->width) * TilesAcross(block->height);
    }
    const auto enemies = static_cast<std::int64_t>(map.edata.size());
    const auto objects = 1 + static_cast<std::int64_t>(map.blocks.size()) + enemies;
    cost.draws += enemies;
    // With 10 blocks and 3 enemies there are 14 objects and 4 that test, so 56 tests; the count
    // grows with the square of the enemies.
    cost.boxTests = (1 + enemies) * objects;
    return cost;
}

std::string FrameCostProblem(const std::string& path, const CMapData& map) {
    const SFrameCost cost = FirstFrameCost(map);
    if (cost.draws <= kMaxFrameDraws && cost.boxTests <= kMaxFrameBoxTests) {
        return std::string();
    }
    return path + ": a frame on this map draws " + std::to_string(cost.draws) +
           " pictures and makes " + std::to_string(cost.boxTests) +
           " box tests, more than fit in a frame (" + std::to_string(kMaxFrameDraws) + " and " +
           std::to_string(kMaxFrameBoxTests) + ")";
}
