// The object model: every player, enemy, block, bullet, item and effect is a CGMainObject in the
// game state's one list, which owns them, told apart by its kind code.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "objects/Arithmetic.h"

class CSprite;
class CGMainObject;
class DrawList;
class GameState;

enum class ObjectKind : std::int32_t {
    Player = 0,
    Enemy = 1,
    Block = 2,
    Bullet = 3,
    Item = 4,
    Effect = 5,
};

// Update and draw order; the player is always the first element. A list, so that a walk over it
// reaches what is appended during the walk.
using GameObjectList = std::list<std::unique_ptr<CGMainObject>>;

class CGameObject {
  public:
    virtual ~CGameObject() = default;
};

class CActionObject : public CGameObject {
  public:
    virtual void Init() {}
    virtual void Update() {}
    // Adds what the object shows now to `out`.
    virtual void Draw(DrawList& /*out*/) const {}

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
    const CSprite* sprite = nullptr; // one of the game's pictures, never owned
};

class CGMainObject : public CActionObject {
  public:
    ObjectKind GetKind() const { return kind; }
    // A copy of this object, of its own class, in no state yet.
    virtual std::unique_ptr<CGMainObject> Clone() const {
        return std::make_unique<CGMainObject>(*this);
    }

    // Strict overlap of the two boxes; touching edges do not count. Ignores alive and kind.
    bool HitTest(const CGMainObject* other) const;
    // Stops this object's coming move at the blocks of its state: may zero vx / vy and clear
    // inAir on landing. Never moves the object.
    void CollideWithBlocks();
    // A hit by a bullet (or an enemy's touch) worth `amount`. Only the player and enemies take
    // damage; everything else ignores it.
    virtual void Damage(std::int32_t /*amount*/) {}

    GameState* state = nullptr; // the state whose list holds this object; not owned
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
