// A small hand-built world for the cast's tests: an object list with the player first, blocks
// and enemies added by each test, and a recorder of what the objects ask of the platform.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "input/Input.h"
#include "objects/Bullet.h"
#include "objects/Player.h"
#include "objects/Sprite.h"
#include "platform/tools/PlatformTools.h"
#include "stage/Block.h"
#include "stage/EnemyData.h"

struct SRecordedDraw {
    int x;
    int y;
    double scale;
    int image;
    bool mirrored;
};

struct SRecordedRect {
    int x1;
    int y1;
    int x2;
    int y2;
};

class CastRecorder : public PlatformObserver {
  public:
    void OnSoundStart(int sound, int mode) override { starts.push_back({sound, mode}); }
    void OnSoundStop(int sound) override { stops.push_back(sound); }
    void OnRandom(int max, int result) override { randoms.push_back({max, result}); }
    void OnDrawRect(int x1, int y1, int x2, int y2, Color, bool) override {
        rects.push_back({x1, y1, x2, y2});
    }
    void OnDrawImage(int, int, int, bool) override {}
    void OnDrawRotated(int x, int y, double scale, double, int image, bool,
                       bool mirrored) override {
        draws.push_back({x, y, scale, image, mirrored});
    }
    void OnDrawText(int, int, Color, const std::string&) override {}

    void Clear() {
        starts.clear();
        stops.clear();
        randoms.clear();
        rects.clear();
        draws.clear();
    }

    std::vector<std::pair<int, int>> starts; // sound, mode
    std::vector<int> stops;
    std::vector<std::pair<int, int>> randoms; // max, result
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
        for (CGMainObject* object : list) {
            if (object->GetKind() == kind) {
                found.push_back(dynamic_cast<T*>(object));
            }
        }
        return found;
    }

    // Held keys read count > 1, a press in this frame reads 1.
    static void SetKey(Button button, std::int32_t count);

    GameObjectList list;
    CPlayer* player = nullptr;
    EnemyDataTable table;
    CastRecorder recorder;
};
