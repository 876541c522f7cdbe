// The character the player steers: walks, jumps, shoots, takes hits and scrolls the view.
#pragma once

#include "objects/GameObject.h"

class CPlayer : public CGMainObject {
  public:
    // The most hit points the player has, and how many frames the shot pose, a hit's stun and
    // the invincibility after a hit last.
    static constexpr std::int32_t kMaxHp = 20;
    static constexpr std::int32_t kShotPoseFrames = 20;
    static constexpr std::int32_t kStunFrames = 60;
    static constexpr std::int32_t kInvincibleFrames = 90;

    explicit CPlayer(const CSprite* playerSprite);

    std::unique_ptr<CGMainObject> Clone() const override {
        return std::make_unique<CPlayer>(*this);
    }
    void Init() override;
    void Update() override;
    void Draw(DrawList& out) const override;

    void Damage(std::int32_t amount) override;
    void Move();
    void CheckContacts();

    std::int32_t shotTimer = 0;
    std::int32_t stunTimer = 0;
    std::int32_t invincibleTimer = 0;
};
