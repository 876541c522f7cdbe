// What the frame's rules say happened in play: the places the sweep emptied, the exits, the clock
// running out and the hurry-up.
#include <utility>
#include <vector>

#include "SceneSupport.h"
#include "objects/Bullet.h"

namespace {

using Said = std::vector<std::pair<Happening, std::int32_t>>;

class Happenings : public SceneTest {
  protected:
    // One frame of the rules with no key down, and what it said happened.
    Said Step() {
        scene->Rules(state, &picture);
        Said said;
        for (const GameEvents::Happened& happened : state.events.happened) {
            said.emplace_back(happened.what, happened.place);
        }
        PassEvents();
        return said;
    }
};

TEST_F(Happenings, TheSweepSaysEachPlaceItEmptiedAsTheListThenStands) {
    StartPlay();
    // The player, map 0's two blocks and two enemies; then two enemy shots far from everyone.
    ASSERT_EQ(state.objects.size(), 5u);
    All<CEnemy>(ObjectKind::Enemy)[0]->Kill(); // place 3
    state.Add(std::make_unique<CBullet>(state, 500.0f, 100.0f, 0.0f, 0.0f, 8.0f, 8.0f, 1, 1));
    state.Add(std::make_unique<CBullet>(state, 600.0f, 100.0f, 0.0f, 0.0f, 8.0f, 8.0f, 1, 1))
        ->Kill(); // place 6, then 5 once the enemy is out
    EXPECT_EQ(Step(), (Said{{Happening::Removed, 3}, {Happening::Removed, 5}}));
    EXPECT_EQ(state.objects.size(), 5u);
    EXPECT_EQ(Step(), Said{});
}

TEST_F(Happenings, AnExitShowsAMapAndChangesItANewGameOnlyShowsOne) {
    while (state.phase == GamePhase::Title && state.phaseFrames < 120) {
        Frame();
    }
    state.input.Set(Button::Jump, 1);
    EXPECT_EQ(Step(), (Said{{Happening::MapShown, -1}})) << "a new game";
    state.input.Set(Button::Jump, 0);
    Player()->SetPos(static_cast<float>(state.mapWidth) + 10.0f, 300.0f);
    EXPECT_EQ(Step(), (Said{{Happening::MapShown, -1}, {Happening::MapChange, -1}}));
    EXPECT_EQ(state.mapNumber, 2);
}

TEST_F(Happenings, TheClockSaysWhenItRunsOutAndWhenTheHurryUpBegins) {
    StartPlay();
    state.timeCount = 961;
    EXPECT_EQ(Step(), Said{});
    EXPECT_EQ(Step(), (Said{{Happening::HurryUp, -1}}));
    EXPECT_EQ(Step(), Said{}) << "once";
    state.timeCount = 0;
    EXPECT_EQ(Step(), (Said{{Happening::TimeUp, 0}, {Happening::Died, 0}}));
    EXPECT_EQ(Step(), Said{});
}

} // namespace
