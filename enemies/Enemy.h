// An opponent placed on a map; its name picks its table row and its behaviour.
#pragma once

#include <string>

#include "objects/GameObject.h"
#include "stage/EnemyData.h"

struct SBehaviour;

class CEnemy : public CGMainObject {
  public:
    // The name's table row (the last of that name) and behaviour are looked up here, once.
    CEnemy(float x, float y, const std::string& name, const EnemyDataTable* table);

    std::unique_ptr<CGMainObject> Clone() const override { return std::make_unique<CEnemy>(*this); }
    void Update() override;
    void Draw(DrawList& out) const override;
    void Damage(std::int32_t amount) override;

    std::string name;
    const SBehaviour* behaviour = nullptr; // none for a name without one
    bool boss = false;                     // the one whose fall ends the game
    std::int32_t fullHp = 0;               // the hit points its table row gives
};
