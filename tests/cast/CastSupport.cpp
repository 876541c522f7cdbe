/*
 * Sets up the world each cast test plays in, adds objects to it and turns what they did into plain
 * lists a test can compare. The platform starts once for the whole program, while the game state
 * belongs to the fixture and is new for each test. Objects pass into the state's list, and tests
 * keep only raw pointers to them. Drawings and events pile up until ClearRecords, so a test clears
 * them just before the step it wants to observe.
 */
#include "CastSupport.h"

#include "input/Input.h"
#include "stage/Block.h"

namespace {

class PlatformEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // The host has to be chosen before the platform starts.
        SetPlatformHost(PlatformHost::Offscreen);
        ASSERT_EQ(StartPlatform(), 0);
    }
    void TearDown() override { EndPlatform(); }
};

// Registration happens while statics are initialized, before the tests run. GoogleTest owns the
// environment and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const gPlatform =
    ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

} // namespace

void CastTest::SetUp() {
    // A fixed seed makes the rolls the same on every run.
    state.random.Seed(1);
    state.scrollX = 0;
    state.stageWidth = 2000;
    state.timeCount = 14450;
    state.art = &art;
    // The player goes in first, so its place in the list is 0.
    player = Add(std::make_unique<CPlayer>(nullptr));
}

void CastTest::TearDown() {}

CBlock* CastTest::AddBlock(float left, float top, float width, float height) {
    return Add(std::make_unique<CBlock>(left, top, width, height));
}

// The enemy takes its size, hp and sprite while being constructed, so a test fills the table
// before this call.
CEnemy* CastTest::AddEnemy(float x, float y, const std::string& name) {
    return Add(std::make_unique<CEnemy>(x, y, name, &table));
}

CBullet* CastTest::AddBullet(float x, float y, float vx, std::int32_t owner, std::int32_t power) {
    return Add(std::make_unique<CBullet>(state, x, y, vx, 0.0f, 8.0f, 8.0f, owner, power));
}

// Objects that have died but are still in the list are updated as well.
void CastTest::UpdateAll() {
    for (const std::unique_ptr<CGMainObject>& object : list) {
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
    // Three still frames in a row are required, and any movement sets the count back to 0, so the
    // brief stop at landing does not pass for rest.
    for (int i = 0; i < 400 && stillFrames < 3; ++i) {
        const float lastY = player->y;
        player->Update();
        const bool still = !player->inAir && player->vy == 0.0f && player->y == lastY;
        stillFrames = still ? stillFrames + 1 : 0;
    }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(stillFrames, 3) << "the player did not come to rest";
}

void CastTest::SetKey(Button button, std::int32_t count) {
    state.input.Set(button, count);
}

void CastTest::Show(const CGMainObject& object) {
    DrawList drawn;
    object.Draw(drawn);
    // Commands of other kinds are dropped, so a test sees only outlines and turned images.
    for (const DrawCommand& c : drawn) {
        if (c.kind == DrawCommand::Kind::Rect) {
            recorder.rects.push_back({c.x, c.y, c.x2, c.y2});
        } else if (c.kind == DrawCommand::Kind::Turned) {
            recorder.draws.push_back({c.x, c.y, c.scale, c.image, c.mirrored});
        }
    }
}

std::vector<std::pair<int, int>> CastTest::Rolls() const {
    std::vector<std::pair<int, int>> rolls;
    for (const GameEvents::Roll& roll : state.events.rolls) {
        rolls.emplace_back(roll.max, roll.result);
    }
    return rolls;
}

// Starts and stops share one event list; splitting them loses their order relative to each other.
std::vector<std::pair<int, int>> CastTest::Starts() const {
    std::vector<std::pair<int, int>> starts;
    for (const GameEvents::Sound& sound : state.events.sounds) {
        if (sound.start) {
            starts.emplace_back(sound.track, sound.mode);
        }
    }
    return starts;
}

std::vector<int> CastTest::Stops() const {
    std::vector<int> stops;
    for (const GameEvents::Sound& sound : state.events.sounds) {
        if (!sound.start) {
            stops.push_back(sound.track);
        }
    }
    return stops;
}

void CastTest::ClearRecords() {
    state.events.Clear();
    recorder.rects.clear();
    recorder.draws.clear();
}
