#include "objects/Player.h"

#include <algorithm>
#include <limits>

#include "input/Input.h"
#include "objects/AssetCatalogue.h"
#include "objects/Bullet.h"
#include "objects/DrawList.h"
#include "objects/Effect.h"
#include "objects/GameState.h"
#include "objects/Item.h"
#include "objects/Sprite.h"

namespace {

constexpr float kWalkSpeed = 3.0f;
constexpr float kJumpSpeed = -9.0f;

// Cells of the player sheet (9 per row). Adding 9 turns a left-facing cell to the right.
constexpr std::int32_t kCellsPerRow = 9;
constexpr std::int32_t kShootingRows = 18;
constexpr std::int32_t kCellInAir = 38;
constexpr std::int32_t kCellHurt = 40;

} // namespace

CPlayer::CPlayer(const CSprite* playerSprite) {
    sprite = playerSprite;
    kind = ObjectKind::Player;
    Init();
    // Init leaves the box alone (a restart keeps the old box for a frame); a new player gets
    // one around its start position.
    left = x - width / 2.0f;
    top = y - height / 2.0f;
}

void CPlayer::Init() {
    x = 100.0f;
    y = 100.0f;
    vx = 0.0f;
    vy = 0.0f;
    hp = kMaxHp;
    width = assets::kPlayerWidth;
    height = assets::kPlayerHeight;
    direction = 1;
    alive = true;
    invincibleTimer = 0;
    stunTimer = 0;
    inAir = false;
    counter = 0;
    frame = 0;
    shotTimer = 0;
}

void CPlayer::Update() {
    if (hp <= 0) {
        return; // a dead player is frozen: no gravity, no timers, no scroll
    }
    Move();
    CheckContacts();
    left = x - width / 2.0f;
    top = y - height / 2.0f;

    // Keep the player at screen x 320 within the map; a map narrower than the screen scrolls
    // to a negative offset.
    // Worked in 64 bits, so that no position or width makes the sums overflow.
    std::int64_t scroll = ScreenPosition(x - 320.0f);
    if (scroll < 0) {
        scroll = 0;
    }
    if (scroll + 640 > state->stageWidth) {
        scroll = static_cast<std::int64_t>(state->stageWidth) - 640;
    }
    state->scrollX = static_cast<std::int32_t>(
        std::max<std::int64_t>(scroll, std::numeric_limits<std::int32_t>::min()));

    if (shotTimer > 0) {
        --shotTimer;
    }

    std::int32_t cell = 0;
    if (!inAir) {
        if (vx != 0.0f) {
            cell = (counter % 40) / 5 + 1;
        }
        if (shotTimer > 0) {
            cell += kShootingRows;
        }
    } else {
        cell = kCellInAir + (shotTimer > 0 ? 1 : 0);
    }
    if (stunTimer > 0) {
        cell = kCellHurt;
    }
    if (direction == 1) {
        cell += kCellsPerRow;
    }
    frame = cell;

    if (vy != 0.0f) {
        inAir = true;
    }
    ++counter;
}

void CPlayer::Move() {
    if (stunTimer <= 0) {
        vx = 0.0f; // while stunned the knock-back keeps drifting
    }
    vy = static_cast<float>(static_cast<double>(vy) + 0.3);
    const InputCounts& input = state->input;
    auto Held = [&input](Button button) { return input.Of(button) != 0; };
    auto Pressed = [&input](Button button) { return input.Of(button) == 1; };
    if (stunTimer <= 0) {
        if (Held(Button::Right)) {
            vx = kWalkSpeed;
            direction = 1;
        }
        if (Held(Button::Left)) {
            vx = -kWalkSpeed;
            direction = 0;
        }
    }

    CollideWithBlocks();

    if (stunTimer <= 0) {
        // The jump's first step comes after the block test, so it is not checked this frame.
        if (Pressed(Button::Jump) && !inAir) {
            vy = kJumpSpeed;
            inAir = true;
        }
        if (Pressed(Button::Shoot)) {
            const float shotX = (x - width / 2.0f) + static_cast<float>(direction) * width;
            const float shotVx = static_cast<float>(static_cast<double>(direction * 16) - 8.0);
            state->Add(std::make_unique<CBullet>(*state, shotX, y, shotVx, 0.0f, 8.0f, 8.0f, 0, 1));
            shotTimer = kShotPoseFrames;
            state->Happen(Happening::Shot, static_cast<std::int32_t>(state->objects.size()) - 1);
        }
    }

    x += vx;
    y += vy;

    if (stunTimer > 0) {
        --stunTimer;
    }
    if (invincibleTimer > 0) {
        --invincibleTimer;
    }
}

void CPlayer::CheckContacts() {
    // Two whole passes, enemies then items. Neither looks at alive; Damage may append the
    // death effect, which the walk then passes harmlessly.
    for (const std::unique_ptr<CGMainObject>& object : state->objects) {
        if (object->GetKind() == ObjectKind::Enemy && object->HitTest(this)) {
            Damage(1);
        }
    }
    for (const std::unique_ptr<CGMainObject>& object : state->objects) {
        if (object->GetKind() != ObjectKind::Item || !object->HitTest(this)) {
            continue;
        }
        auto* item = dynamic_cast<CItem*>(object.get());
        if (item == nullptr) {
            continue;
        }
        item->Kill();
        state->Happen(Happening::Pickup, state->PlaceOf(*item));
        if (item->type == 0) {
            hp += 5;
            if (hp > kMaxHp) {
                hp = kMaxHp;
            }
        } else if (item->type == 1) {
            state->timeCount += 2400;
        }
    }
}

void CPlayer::Damage(std::int32_t amount) {
    if (stunTimer > 0 || invincibleTimer > 0) {
        return;
    }
    stunTimer = kStunFrames;
    invincibleTimer = kInvincibleFrames;
    vx = direction == 1 ? -1.0f : 1.0f; // knocked back, away from the facing
    const std::int32_t before = hp;
    hp = SubtractHitPoints(hp, amount);
    if (hp <= 0) {
        state->Add(std::make_unique<CEffect>(*state, x, y));
    }
    // The player heads the list. A hero already down (the clock ran out first) falls no further.
    if (hp < before && hp > 0) {
        state->Happen(Happening::Hurt, 0);
    } else if (hp < before && before > 0) {
        state->Happen(Happening::Died, 0);
    }
}

void CPlayer::Draw(DrawList& out) const {
    if (hp <= 0) {
        return;
    }
    if (invincibleTimer != 0 && invincibleTimer % 2 != 0) {
        return; // the blink
    }
    if (sprite != nullptr) {
        sprite->DrawFrame(out, frame, x - static_cast<float>(state->scrollX), y, 0.0f, 1.0f, false);
    }
}
