#include "CastSupport.h"

#include "input/Input.h"
#include "objects/GameGlobals.h"
#include "stage/Block.h"

namespace {

class PlatformEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        SetPlatformHost(PlatformHost::Offscreen);
        ASSERT_EQ(StartPlatform(), 0);
    }
    void TearDown() override { EndPlatform(); }
};

[[maybe_unused]] ::testing::Environment* const gPlatform =
    ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

} // namespace

void CastTest::SetUp() {
    ResetInput();
    SeedRandom(1);
    ScrollX = 0;
    StageWidth = 2000;
    TimeCount = 14450;
    for (int& handle : SoundHandles) {
        handle = 0;
    }
    BulletSprites.clear();
    ItemSprites.clear();
    EffectSprite = nullptr;
    player = new CPlayer(&list, nullptr);
    list.push_back(player);
    SetPlatformObserver(&recorder);
}

void CastTest::TearDown() {
    SetPlatformObserver(nullptr);
    for (CGMainObject* object : list) {
        delete object; // the test owns its blocks as well
    }
    list.clear();
}

CBlock* CastTest::AddBlock(float left, float top, float width, float height) {
    auto* block = new CBlock(left, top, width, height);
    list.push_back(block);
    return block;
}

CEnemy* CastTest::AddEnemy(float x, float y, const std::string& name) {
    auto* enemy = new CEnemy(x, y, name, &list, &table);
    list.push_back(enemy);
    return enemy;
}

CBullet* CastTest::AddBullet(float x, float y, float vx, std::int32_t owner, std::int32_t power) {
    auto* bullet = new CBullet(x, y, vx, 0.0f, 8.0f, 8.0f, 0, owner, 0, power, &list, nullptr);
    list.push_back(bullet);
    return bullet;
}

void CastTest::UpdateAll() {
    for (CGMainObject* object : list) {
        object->Update();
    }
}

void CastTest::SettlePlayer(float x, float y) {
    player->SetPos(x, y);
    player->left = x - player->width / 2.0f;
    player->top = y - player->height / 2.0f;
    // A landing stops the fall up to one step short; the player then creeps down until its
    // bottom plus 0.3 reaches the block, and stays there.
    int stillFrames = 0;
    for (int i = 0; i < 400 && stillFrames < 3; ++i) {
        const float lastY = player->y;
        player->Update();
        const bool still = !player->inAir && player->vy == 0.0f && player->y == lastY;
        stillFrames = still ? stillFrames + 1 : 0;
    }
    ASSERT_EQ(stillFrames, 3) << "the player did not come to rest";
}

void CastTest::SetKey(Button button, std::int32_t count) {
    SetButtonCount(button, count);
}
