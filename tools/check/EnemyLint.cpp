#include "tools/check/EnemyLint.h"

#include "enemies/Enemy.h"
#include "objects/GameState.h"
#include "stage/Block.h"

std::vector<int> FramesUntilEnemiesLeave(const CMapData& map, const EnemyDataTable& table,
                                         int frames) {
    // A state as the scene builds it for the map, without the player: blocks, then enemies 20 px
    // above their tile row. Shots are appended as they are fired and leave at the stage's edges.
    GameState state;
    state.stageWidth = map.width;
    for (const std::unique_ptr<CBlock>& block : map.blocks) {
        state.Add(block->Clone());
    }
    std::vector<const CEnemy*> enemies;
    for (const CMapData::SEdata& placement : map.edata) {
        enemies.push_back(static_cast<const CEnemy*>(state.Add(
            std::make_unique<CEnemy>(placement.x, placement.y - 20, placement.name, &table))));
    }

    std::vector<int> left(enemies.size(), -1);
    const float rightLimit = static_cast<float>(map.width) + 40.0f;
    for (int k = 0; k < frames; ++k) {
        // Reaches the shots fired during the pass, as the scene's update does.
        for (auto it = state.objects.begin(); it != state.objects.end(); ++it) {
            const ObjectKind kind = (*it)->GetKind();
            if (kind == ObjectKind::Enemy || kind == ObjectKind::Bullet) {
                (*it)->Update();
            }
        }
        for (auto it = state.objects.begin(); it != state.objects.end();) {
            if ((*it)->GetKind() == ObjectKind::Bullet && !(*it)->IsAlive()) {
                it = state.objects.erase(it);
            } else {
                ++it;
            }
        }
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
