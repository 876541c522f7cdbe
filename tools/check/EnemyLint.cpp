#include "tools/check/EnemyLint.h"

#include <memory>
#include <utility>

#include "enemies/Enemy.h"
#include "objects/GameState.h"
#include "scene/GameMain.h"
#include "stage/Block.h"

namespace {

CMapData CopyOf(const CMapData& map) {
    CMapData copy;
    for (const std::unique_ptr<CBlock>& block : map.blocks) {
        copy.blocks.push_back(std::make_unique<CBlock>(*block));
    }
    copy.edata = map.edata;
    copy.width = map.width;
    copy.nextmap = map.nextmap;
    return copy;
}

} // namespace

std::vector<int> FramesUntilEnemiesLeave(const CMapData& map, const EnemyDataTable& table,
                                         int frames) {
    // The map as the game shows it, on a game of its own with this table, and nobody on it: the
    // game's frames move the enemies and their shots, which leave at the stage's edges.
    std::vector<CMapData> maps;
    maps.push_back(CopyOf(map));
    const CGameMain game(std::move(maps), table);
    GameState state = game.EmptyMapState(0);
    // The map's enemies, in map order, after its blocks.
    std::vector<const CEnemy*> enemies;
    for (const std::unique_ptr<CGMainObject>& object : state.objects) {
        if (object->GetKind() == ObjectKind::Enemy) {
            enemies.push_back(static_cast<const CEnemy*>(object.get()));
        }
    }

    std::vector<int> left(enemies.size(), -1);
    const float rightLimit = static_cast<float>(map.width) + 40.0f;
    for (int k = 0; k < frames; ++k) {
        game.Tick(state, InputFrame{}, nullptr);
        state.events.Clear();
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const CEnemy& e = *enemies[i];
            if (left[i] < 0 && (e.y > 560.0f || e.x < -40.0f || e.x > rightLimit)) {
                left[i] = k;
            }
        }
    }
    return left;
}
