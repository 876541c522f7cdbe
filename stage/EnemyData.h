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
    // The kind's sheet of four 48 x 48 cells, made by the scene from `image` and shared by every
    // enemy of the kind (not owned).
    CSprite* sprite = nullptr;
    // The sheet's path: "file/graph/" and the table's file name. The table reader loads nothing.
    std::string image{};
};

using EnemyDataTable = std::vector<CEnemyData>;
