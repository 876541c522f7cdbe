// A game state as bytes: read back it goes on exactly as the original, a copy goes on on its own,
// and bytes that are not such a state are refused without touching the state.
#include <gtest/gtest.h>

#include "SceneSupport.h"
#include "objects/Item.h"
#include "scene/FrameSnapshot.h"

namespace {

class StateBytes : public SceneTest {
  protected:
    // Plays into the first map with a few shots fired, so that every kind of object is there.
    void PlayABit() {
        StartPlay();
        for (int i = 0; i < 90; ++i) {
            Frame(i % 10 == 0 ? std::vector<Button>{Button::Shoot} : std::vector<Button>{});
        }
        AddEnemy(300.0f, 100.0f, "teki1");
        scene->State().Add(std::make_unique<CItem>(scene->State(), 200, 200, 32, 32, 1));
    }
    std::vector<unsigned char> Save() const { return scene->SaveState(scene->State()); }
};

TEST_F(StateBytes, RestoredStateGoesOnAsTheOriginal) {
    PlayABit();
    const std::vector<unsigned char> saved = Save();
    GameState restored;
    std::string error;
    ASSERT_TRUE(scene->RestoreState(saved, restored, error)) << error;
    EXPECT_EQ(scene->SaveState(restored), saved) << "the bytes read back write the same bytes";

    GameState copy = scene->State(); // a copy by value goes on on its own too
    InputFrame walk;
    walk.SetKey(Button::Right);
    walk.SetKey(Button::Shoot, true);
    for (int i = 0; i < 200; ++i) {
        scene->Tick(scene->State(), walk, nullptr);
        scene->Tick(restored, walk, nullptr);
        scene->Tick(copy, walk, nullptr);
        ASSERT_EQ(scene->SaveState(restored), Save()) << "frame " << i;
        ASSERT_EQ(scene->SaveState(copy), Save()) << "frame " << i;
    }
    FrameSnapshot a;
    FrameSnapshot b;
    scene->FillSnapshot(scene->State(), a);
    scene->FillSnapshot(restored, b);
    ASSERT_EQ(a.objects.size(), b.objects.size());
    for (std::size_t i = 0; i < a.objects.size(); ++i) {
        EXPECT_EQ(a.objects[i].image, b.objects[i].image) << "the same pictures, object " << i;
    }
}

TEST_F(StateBytes, BytesThatAreNotAStateAreRefusedAndChangeNothing) {
    PlayABit();
    const std::vector<unsigned char> saved = Save();
    std::vector<unsigned char> wrongMagic = saved;
    wrongMagic[0] = 'X';
    std::vector<unsigned char> longer = saved;
    longer.push_back(0);
    std::vector<unsigned char> badKind = saved;
    // The last object is the item: its kind code comes before twelve 4-byte fields, two flags
    // and its type.
    const std::size_t itemKind = saved.size() - 4 - (12 * 4 + 2) - 4;
    badKind[itemKind] = 9;
    const std::vector<std::vector<unsigned char>> cases = {
        {},      {saved.begin(), saved.begin() + 3}, wrongMagic, longer,
        badKind, {saved.begin(), saved.end() - 1}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::vector<unsigned char> before = Save();
        std::string error;
        EXPECT_FALSE(scene->RestoreState(cases[i], scene->State(), error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
        EXPECT_EQ(Save(), before) << "case " << i;
    }
    std::string error;
    EXPECT_TRUE(scene->RestoreState(saved, scene->State(), error)) << error;
}

} // namespace
