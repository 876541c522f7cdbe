// A small hand-built world for the cast's tests: a game state with the player first, blocks and
// enemies added by each test, and what the objects drew and asked for.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "enemies/Enemy.h"
#include "input/Input.h"
#include "objects/Bullet.h"
#include "objects/DrawList.h"
#include "objects/GameState.h"
#include "objects/Player.h"
#include "objects/Sprite.h"
#include "platform/tools/PlatformTools.h"
#include "stage/Block.h"
#include "stage/EnemyData.h"

struct SRecordedDraw {
    int x;
    int y;
    double scale;
    ImageHandle image;
    bool mirrored;
};

struct SRecordedRect {
    int x1;
    int y1;
    int x2;
    int y2;
};

// What the objects drew (Show), in the platform's terms.
struct CastRecorder {
    std::vector<SRecordedRect> rects;
    std::vector<SRecordedDraw> draws;
};

class CastTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    CBlock* AddBlock(float left, float top, float width, float height);
    CEnemy* AddEnemy(float x, float y, const std::string& name);
    CBullet* AddBullet(float x, float y, float vx, std::int32_t owner, std::int32_t power = 1);
    // One scene-style update pass over the list, reaching objects appended during it.
    void UpdateAll();
    // Drops the player at x onto the block below and lets it come to rest.
    void SettlePlayer(float x, float y = 100.0f);
    template <class T> std::vector<T*> All(ObjectKind kind) const {
        std::vector<T*> found;
        for (const std::unique_ptr<CGMainObject>& object : list) {
            if (object->GetKind() == kind) {
                found.push_back(dynamic_cast<T*>(object.get()));
            }
        }
        return found;
    }
    // Adds `object` to the state and hands it back as its own class.
    template <class T> T* Add(std::unique_ptr<T> object) {
        T* added = object.get();
        state.Add(std::move(object));
        return added;
    }

    // Takes `object` out of the state and destroys it.
    void Remove(const CGMainObject* object) {
        list.remove_if(
            [object](const std::unique_ptr<CGMainObject>& o) { return o.get() == object; });
    }
    // Held keys read count > 1, a press in this frame reads 1.
    void SetKey(Button button, std::int32_t count);
    // What `object` draws now, into the recorder.
    void Show(const CGMainObject& object);
    // The random numbers (max, result) and the tracks started (track, mode) and stopped since the
    // last ClearRecords.
    std::vector<std::pair<int, int>> Rolls() const;
    std::vector<std::pair<int, int>> Starts() const;
    std::vector<int> Stops() const;
    void ClearRecords();

    GameState state;
    GameArt art;
    GameObjectList& list = state.objects;
    CPlayer* player = nullptr;
    EnemyDataTable table;
    CastRecorder recorder;
};
