// An opponent placed on a map; its name picks its table row and its behaviour.
#pragma once

#include <string>

#include "objects/GameObject.h"
#include "stage/EnemyData.h"

class CEnemy : public CGMainObject {
  public:
    CEnemy(float x, float y, const std::string& name, GameObjectList* list,
           const EnemyDataTable* table);

    void Update() override;
    void Draw() override;
    void Damage(std::int32_t amount) override;

    std::string name;
};
