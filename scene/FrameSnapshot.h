// What the scene looks like at the end of a frame's Update, as plain values: what the tools (the
// replay trace, the planner, the atlas) read instead of reaching into the scene and its objects.
// The scene fills one when a tool asks for it, and for the player's shell every frame (its
// overlays and effects are drawn from it); the game's rules never read one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/GamePhase.h"
#include "platform/Handles.h"

// One object of the list. The fields after `inAir` belong to one kind each and hold 0 (or an
// empty name) for the others.
struct ObjectSnapshot {
    ObjectKind kind = ObjectKind::Player;
    float x = 0.0f; // centre
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float left = 0.0f; // box
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::int32_t hp = 0;
    bool alive = false;
    std::int32_t direction = 0; // 0 left, 1 right
    std::int32_t frame = 0;     // sprite cell
    std::int32_t counter = 0;
    bool inAir = false;

    // Player: frames until the next shot, of stun after a hit and of invincibility left.
    std::int32_t shotTimer = 0;
    std::int32_t stunTimer = 0;
    std::int32_t invincibleTimer = 0;
    // Enemy: the name that picks its table row and behaviour.
    std::string name;
    // Bullet: 0 the player's, 1 an enemy's; the hit points it takes.
    std::int32_t owner = 0;
    std::int32_t power = 0;
    // Item: 0 restores hit points, 1 adds play time.
    std::int32_t itemType = 0;

    // How the object was drawn this frame, for what the shell draws over it: the image handle of
    // its sprite cell (the failed handle, -1, when it has none) and the scale it is drawn at,
    // centred on (x, y) less the scroll and mirrored when it faces right (enemies and the player;
    // 0 for the other kinds; the player is never mirrored).
    ImageHandle image;
    float drawScale = 0.0f;
    // Enemy: the hit points its kind starts with (its table row); 0 for the other kinds.
    std::int32_t fullHp = 0;
};

constexpr int kSnapshotKeys = 6; // left, up, right, down, Z, X: the game's buttons, in order

struct FrameSnapshot {
    GamePhase phase = GamePhase::Title;
    std::int32_t phaseFrames = 0; // frames since the phase began, counting this one
    std::int32_t timeCount = 0;   // play time left in frames; -1 once it has run out
    std::int32_t mapNumber = 0;
    std::int32_t mapWidth = 0; // pixels
    std::int32_t scrollX = 0;  // the view's left edge in map pixels
    // How many frames in a row each bound key has been down (1: pressed this frame).
    std::array<std::int32_t, kSnapshotKeys> keyCounts{};
    // The same, the keyboard's and the pad's own counts apart.
    InputCounts input;
    // The object list in update order; the player comes first.
    std::vector<ObjectSnapshot> objects;
    // The hurry-up music is playing (the last seconds of the clock).
    bool hurryUp = false;
};
