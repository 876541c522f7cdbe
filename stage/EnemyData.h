// One row of the enemy table: a kind's box size, hit points and image sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSprite;

struct CEnemyData {
    std::string name;
    float width = 0.0f;
    float height = 0.0f;
    std::int32_t hp = 0;
    CSprite* sprite = nullptr; // 4 cells of 48 x 48, shared by every enemy of the kind
};

using EnemyDataTable = std::vector<CEnemyData>;
