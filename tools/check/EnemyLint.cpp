#include "tools/check/EnemyLint.h"

#include "enemies/Enemy.h"
#include "objects/GameGlobals.h"
#include "stage/Block.h"

std::vector<int> FramesUntilEnemiesLeave(const CMapData& map, const EnemyDataTable& table,
                                         int frames) {
    // The list as the scene builds it for the map, without the player: blocks, then enemies 20 px
    // above their tile row. Shots are appended as they are fired.
    GameObjectList list;
    for (const std::unique_ptr<CBlock>& block : map.blocks) {
        list.push_back(block.get());
    }
    std::vector<const CEnemy*> enemies;
    for (const CMapData::SEdata& placement : map.edata) {
        auto* enemy = new CEnemy(placement.x, placement.y - 20, placement.name, &list, &table);
        enemies.push_back(enemy);
        list.push_back(enemy);
    }
    // Shots leave at the edges of the stage.
    const std::int32_t previousWidth = StageWidth;
    StageWidth = map.width;

    std::vector<int> left(enemies.size(), -1);
    const float rightLimit = static_cast<float>(map.width) + 40.0f;
    for (int k = 0; k < frames; ++k) {
        // Reaches the shots fired during the pass, as the scene's update does.
        for (auto it = list.begin(); it != list.end(); ++it) {
            const ObjectKind kind = (*it)->GetKind();
            if (kind == ObjectKind::Enemy || kind == ObjectKind::Bullet) {
                (*it)->Update();
            }
        }
        for (auto it = list.begin(); it != list.end();) {
            if ((*it)->GetKind() == ObjectKind::Bullet && !(*it)->IsAlive()) {
                delete *it;
                it = list.erase(it);
            } else {
                ++it;
            }
        }
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const CEnemy& e = *enemies[i];
            if (left[i] < 0 && (e.y > 560.0f || e.x < -40.0f || e.x > rightLimit)) {
                left[i] = k;
            }
        }
    }

    StageWidth = previousWidth;
    for (CGMainObject* object : list) {
        if (object->GetKind() != ObjectKind::Block) {
            delete object; // the blocks stay the map's
        }
    }
    return left;
}
