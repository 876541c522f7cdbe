// The object model: every player, enemy, block, bullet, item and effect is a CGMainObject in the
// one shared list, told apart by its kind code.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "objects/Arithmetic.h"

class CSprite;
class CGMainObject;

enum class ObjectKind : std::int32_t {
    Player = 0,
    Enemy = 1,
    Block = 2,
    Bullet = 3,
    Item = 4,
    Effect = 5,
};

// Update and draw order; the player is always the first element.
using GameObjectList = std::list<CGMainObject*>;

class CGameObject {
  public:
    virtual ~CGameObject() = default;
};

class CActionObject : public CGameObject {
  public:
    struct HitCircle {
        float dx;
        float dy;
        float radius;
    };

    virtual void Init() {}
    virtual void Update() {}
    virtual void Draw() {}

    float GetX() const { return x; }
    float GetY() const { return y; }
    void SetPos(float newX, float newY) {
        x = newX;
        y = newY;
    }
    std::int32_t GetHp() const { return hp; }
    void SubHp(std::int32_t amount) { hp = SubtractHitPoints(hp, amount); }
    bool IsAlive() const { return alive; }
    void Kill() { alive = false; }

    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    bool alive = false;
    std::int32_t hp = 0;
    CSprite* sprite = nullptr; // shared, never owned
    std::vector<HitCircle> hitCircles;
};

class CGMainObject : public CActionObject {
  public:
    ObjectKind GetKind() const { return kind; }

    // Strict overlap of the two boxes; touching edges do not count. Ignores alive and kind.
    bool HitTest(const CGMainObject* other) const;
    // Stops this object's coming move at the blocks in objectList: may zero vx / vy and clear
    // inAir on landing. Never moves the object.
    void CollideWithBlocks();
    // A hit by a bullet (or an enemy's touch) worth `amount`. Only the player and enemies take
    // damage; everything else ignores it.
    virtual void Damage(std::int32_t /*amount*/) {}

    GameObjectList* objectList = nullptr; // not owned
    ObjectKind kind = ObjectKind::Player;
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::int32_t direction = 0; // 0 left, 1 right
    std::int32_t frame = 0;
    bool inAir = false;
    std::int32_t counter = 0;
};
