/*
 * Loads the game's data from a scratch copy of the fixture folder and checks what comes of it: the
 * handles, maps and enemy kinds, the warning for a costly map, and the one line that stops a run
 * on bad data. The fixture tests change the files first and load afterwards, since loading is what
 * reads them. Two of them run frames on a bare state through Tick, others go through a
 * GameSession, and the bad-data cases run the whole game by RunGame. Numbers such as 25 maps, 54
 * cells and 5 tracks describe the fixture folder, so a change to its data has to be matched here.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "SceneSupport.h"
#include "app/session/FrameFeature.h"
#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "input/Input.h"
#include "input/InputScript.h"
#include "objects/DrawList.h"
#include "objects/GameState.h"
#include "objects/Sprite.h"
#include "platform/tools/PlatformTools.h"
#include "scene/GameMain.h"
#include "stage/Block.h"

namespace {

class LoadAssets : public ScratchPlatformTest {
  protected:
    std::string Fixture() const override { return VELK_SCENE_FIXTURE; }
};

TEST_F(LoadAssets, FillsEveryHolderAndStartsAtTheLogoOnMap0) {
    // A 26th map beside the others is never read, broken as it is.
    WriteDataFile("file/mapdata/map25.csv", "broken");
    std::string problem;
    std::unique_ptr<const CGameMain> rules = LoadRules(problem);
    ASSERT_NE(rules, nullptr) << problem;
    // Taken before the move below empties the pointer. The object itself stays where it is and
    // lives as long as the session that takes it over, so the reference can be used to the end of
    // the test.
    const CGameMain& scene = *rules;
    const GameSession session(std::move(rules), 7);
    const GameState& state = session.State();

    ASSERT_FALSE(state.objects.empty());
    EXPECT_EQ(state.objects.front()->GetKind(), ObjectKind::Player);
    EXPECT_EQ(state.phase, GamePhase::Title);
    EXPECT_TRUE(session.ShowingLogo());
    EXPECT_EQ(state.mapNumber, 0);
    EXPECT_TRUE(state.events.Empty()) << "what starting asked was passed on";

    const GameArt& art = *state.art;
    ASSERT_EQ(art.items.size(), 4u);
    ASSERT_EQ(art.bullets.size(), 6u);
    // These two are ASSERTs because the pointers are dereferenced just below; going on with a null
    // would crash instead of reporting a failure.
    ASSERT_NE(art.block, nullptr);
    ASSERT_NE(art.effect, nullptr);
    EXPECT_EQ(art.effect->cellCount, 3);
    EXPECT_EQ(state.objects.front()->sprite->cellCount, 54);
    EXPECT_EQ(ImageName(art.block->handles[0]), "file/graph/block.png#0");
    EXPECT_EQ(ImageName(scene.ScreenImage(0)), "file/graph/haikei64.png#0");
    EXPECT_EQ(ImageName(scene.ScreenImage(1)), "file/graph/logo.png#0");
    EXPECT_EQ(ImageName(scene.ScreenImage(2)), "file/graph/title.png#0");
    EXPECT_EQ(ImageName(scene.ScreenImage(3)), "file/graph/end.png#0");

    // The position in this table is the track's slot number: slot 0 plays during the stage, 1 for
    // the hurry-up, 2 on the title, 3 on the ending and 4 at game over.
    const char* const sounds[5] = {"file/audio/hakusin.ogg", "file/audio/hurry_up.ogg",
                                   "file/audio/OPENING.ogg", "file/audio/ending.ogg",
                                   "file/audio/gameover.ogg"};
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(SoundPath(scene.TrackHandle(slot)), sounds[slot]) << "slot " << slot;
        EXPECT_TRUE(state.tracks[static_cast<std::size_t>(slot)].loaded) << slot;
    }
    EXPECT_EQ(scene.TrackHandle(5).Value(), -1) << "no sixth track";

    // Maps 0 to 24 make 25, so the map25.csv written above would be the first one past the end.
    // The size is asserted before maps 1 and 3 are indexed.
    ASSERT_EQ(scene.Maps().size(), 25u);
    EXPECT_EQ(scene.Maps()[1].width, 320);
    EXPECT_EQ(scene.Maps()[3].nextmap[0].mapnum, 31);
    ASSERT_EQ(scene.EnemyKinds().size(), 2u);
    EXPECT_EQ(scene.EnemyKinds()[1].name, "boss");
    EXPECT_EQ(ImageName(scene.EnemyKinds()[1].sprite->handles[3]), "file/graph/enemy.png#3");
}

TEST_F(LoadAssets, MissingImagesAndSoundsLeaveInvalidHandlesAndTheGameGoesOn) {
    // Both files go before LoadRules runs; removing them afterwards would not test anything, since
    // the images and sounds are looked up during the load.
    std::filesystem::remove("file/graph/logo.png");
    std::filesystem::remove("file/audio/OPENING.ogg");
    std::string problem;
    std::unique_ptr<const CGameMain> rules = LoadRules(problem);
    ASSERT_NE(rules, nullptr) << problem;
    // Screen slot 1 is the logo and track 2 is OPENING.ogg, the two files removed above.
    EXPECT_EQ(rules->ScreenImage(1).Value(), -1);
    EXPECT_EQ(rules->TrackHandle(2).Value(), -1);
    GameSession session(std::move(rules), 7);
    EXPECT_EQ(session.State().TrackPlaying(2), -1) << "a track that did not load reads as -1";
    session.Frame(InputFrame()); // the logo frame draws its white rectangle and an invalid image
    // The frame was counted, so the missing picture did not cut it short.
    EXPECT_EQ(session.State().phaseFrames, 1);
}

// The rules alone read no picture and no font, and their frames are the whole game's: each
// sprite keeps its cells, none with an image, and the tracks have their lengths.
TEST_F(LoadAssets, TheRulesAloneReadNoPictureAndPlayTheSameFrames) {
    std::string problem;
    // The full load serves as the reference that the rules-only load is compared with, from the
    // same folder.
    const std::unique_ptr<const CGameMain> whole = LoadRules(problem);
    ASSERT_NE(whole, nullptr) << problem;
    const std::unique_ptr<const CGameMain> rules = LoadRules(problem, AssetScope::RulesOnly);
    ASSERT_NE(rules, nullptr) << problem;

    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(rules->ScreenImage(slot).Value(), -1) << slot;
    }
    // Both states are made with the same argument, so they start alike and a later difference can
    // only come from how the two loads play.
    GameState played = rules->NewState(7);
    GameState seen = whole->NewState(7);
    const GameArt& art = *played.art;
    ASSERT_EQ(art.items.size(), 4u);
    ASSERT_EQ(art.bullets.size(), 6u);
    EXPECT_EQ(art.effect->cellCount, 3);
    ASSERT_EQ(art.player->handles.size(), 54u);
    for (const ImageHandle handle : art.player->handles) {
        EXPECT_EQ(handle.Value(), -1);
    }
    EXPECT_EQ(art.block->Handle(0).Value(), -1);
    ASSERT_EQ(rules->EnemyKinds().size(), 2u);
    EXPECT_EQ(rules->EnemyKinds()[1].sprite->Handle(3).Value(), -1);
    // Lengths matter even with nothing to hear: the rules wait for a tune to end, as the death
    // effect does with the game-over tune, so a different length would make the frames drift
    // apart.
    for (std::size_t t = 0; t < played.tracks.size(); ++t) {
        EXPECT_TRUE(played.tracks[t].loaded) << t;
        EXPECT_EQ(played.tracks[t].samples, seen.tracks[t].samples) << t;
    }

    // Past the logo into play, walking, jumping and shooting across map 0.
    InputScript script;
    // The script's first line outlasts the 120 logo frames, which ignore every key, so the z after
    // it lands on the title and starts play.
    InputScriptError error;
    ASSERT_TRUE(
        script.Parse("*121\nz\n*20\nright *40\nright x\nright *9\nright z x\n*200\n", error))
        << error.message;
    DrawList picture;
    for (std::int64_t frame = 0; frame < script.FrameCount(); ++frame) {
        // One side builds no picture and the other does, so equal states also show that drawing
        // leaves the rules' state alone. Comparing after each frame names the first one that
        // differs.
        rules->Tick(played, script.FrameAt(frame), nullptr);
        whole->Tick(seen, script.FrameAt(frame), &picture);
        ASSERT_EQ(rules->SaveState(played), whole->SaveState(seen)) << "frame " << frame;
    }
    // Guards the comparison above: two states that never left the title could agree just as well.
    EXPECT_EQ(played.phase, GamePhase::Play);
}

// A map with nobody on it: its blocks and enemies as SetMap shows them, no player; its frames
// move the enemies, and neither an edge nor the clock running out ends anything.
TEST_F(LoadAssets, AMapWithNobodyOnItPlaysItsEnemiesAlone) {
    std::string problem;
    const std::unique_ptr<const CGameMain> rules = LoadRules(problem, AssetScope::RulesOnly);
    ASSERT_NE(rules, nullptr) << problem;
    GameState state = rules->EmptyMapState(0);
    EXPECT_EQ(state.mapNumber, 0);
    EXPECT_EQ(state.phase, GamePhase::Play);
    std::vector<ObjectKind> kinds;
    for (const std::unique_ptr<CGMainObject>& object : state.objects) {
        kinds.push_back(object->GetKind());
    }
    // Blocks come before enemies, so the last object is an enemy; the position check below relies
    // on this order.
    EXPECT_EQ(kinds, (std::vector<ObjectKind>{ObjectKind::Block, ObjectKind::Block,
                                              ObjectKind::Enemy, ObjectKind::Enemy}));
    const float startY = state.objects.back()->GetY();
    // Past the play time, which a player would not outlive.
    for (int frame = 0; frame < 14500; ++frame) {
        rules->Tick(state, InputFrame(), nullptr);
        // No session passes these events on, so the loop drops them itself after each tick.
        state.events.Clear();
    }
    EXPECT_EQ(state.phase, GamePhase::Play);
    EXPECT_EQ(state.mapNumber, 0);
    EXPECT_EQ(state.objects.size(), 4u) << "no death effect, nothing taken out";
    EXPECT_NE(state.objects.back()->GetY(), startY) << "the enemies moved";
}

// A map whose frames would not fit in a 60th of a second loads with one warning naming it, the
// same line the data checker reports.
TEST_F(LoadAssets, AMapTooCostlyForAFrameLoadsWithOneWarning) {
    std::string map = "width,20\r\nleft,0,1,1\r\nright,0,1,1\r\ntop,0,1,1\r\nbottom,0,1,1\r\n"
                      "objects\r\n";
    // The 5000 enemies alone exceed the limit of 4000 pictures. The box tests in the expected
    // line, 25010001, are 5001 times 5001, far over 250000.
    for (int i = 0; i < 5000; ++i) {
        map += "enemy,5,5,dummy\r\n";
    }
    WriteDataFile("file/mapdata/map9.csv", map);
    testing::internal::CaptureStderr();
    CGameMain scene;
    scene.LoadAssets();
    const std::string err = testing::internal::GetCapturedStderr();
    // Being too costly is only a warning: the fatal error stays empty and all 25 maps are kept.
    EXPECT_EQ(scene.FatalDataError(), "");
    EXPECT_EQ(scene.Maps().size(), 25u);
    const std::string line =
        "file/mapdata/map9.csv: a frame on this map draws 5088 pictures and makes 25010001 box "
        "tests, more than fit in a frame (4000 and 250000)\n";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    // The first and the last match are at the same position only when the line occurs once.
    EXPECT_EQ(err.find(line), err.rfind(line)) << "warned once";
}

// Bad data stops the game before play: exit code 1 and the one line on stderr.
TEST(LoadAssetsBadData, StopsWithOneLineAndExitCode1) {
    struct Case {
        std::string file;
        const char* text; // nullptr: the file is removed
        std::string message;
    };
    // Rows count from 0: width is row 0, the exits are rows 1 to 4, the heading is row 5, so the
    // first object is row 6. The number of rows is checked before the exits: the short top exit is
    // reported as row 3 only once the map has its six rows. An empty field is not counted, so
    // "enemy,10,,dummy" has 3 fields.
    const Case cases[] = {
        {"file/mapdata/map7.csv", nullptr, "file/mapdata/map7.csv: the map file is missing"},
        {"file/mapdata/map7.csv", "width,20\r\nleft,0,1,1\r\nright,0,1,1\r\ntop,0\r\n",
         "file/mapdata/map7.csv: 4 rows, a map needs at least 6 (width, four exits, one heading "
         "row)"},
        {"file/mapdata/map7.csv",
         "width,20\r\nleft,0,1,1\r\nright,0,1,1\r\ntop,0\r\nbottom,0,1,1\r\nobjects\r\n",
         "file/mapdata/map7.csv: row 3: the exit needs 4 fields, found 2"},
        {"file/mapdata/map24.csv",
         "width,20\r\nleft,0,1,1\r\nright,0,1,1\r\ntop,0,1,1\r\n"
         "bottom,0,1,1\r\nobjects\r\nblock,1,2,3\r\n",
         "file/mapdata/map24.csv: row 6: a block needs 5 fields, found 4"},
        {"file/mapdata/map0.csv",
         "width,20\r\nleft,0,1,1\r\nright,0,1,1\r\ntop,0,1,1\r\nbottom,0,1,1\r\nobjects\r\n"
         "enemy,10,,dummy\r\n",
         "file/mapdata/map0.csv: row 6: an enemy needs 4 fields, found 3"},
        {"file/enemyData.csv", "name,w,h,hp,image\r\ndummy,32,32,3\r\n",
         "file/enemyData.csv: row 1: an enemy kind needs 5 fields, found 4"},
        {"file/mapdata/map7.csv",
         "width,-67108864,0,0,0\r\nleft,0,1,1\r\nright,0,1,1\r\ntop,0,1,1\r\nbottom,0,1,1\r\n"
         "objects\r\n",
         "file/mapdata/map7.csv: row 0: the map is -67108864 tiles wide, must be 1 to 4096"},
        {"file/enemyData.csv", "name,w,h,hp,image\r\ndummy,32,32,-2147483648,enemy.png\r\n",
         "file/enemyData.csv: row 1: the hit points are -2147483648, must be -1000000000 to "
         "1000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts from a fresh copy of the fixture, so the file broken by one case cannot
        // cause the message of the next.
        EnterScratchFolder(VELK_SCENE_FIXTURE);
        if (c.text == nullptr) {
            std::filesystem::remove(c.file);
        } else {
            WriteDataFile(c.file, c.text);
        }
        // Counts the frames the loop begins. Begin comes first in a frame, so a count of 0 shows
        // that the run stopped before its first one.
        class NoFrames : public FrameFeature {
          public:
            Verdict Begin(int, GameSession& /*session*/) override {
                ++frames;
                return GoOn(false);
            }
            int frames = 0;
        } hooks;
        GameRunOptions options;
        options.host = PlatformHost::Offscreen;
        testing::internal::CaptureStderr();
        const int code = RunGame(options, {&hooks});
        const std::string err = testing::internal::GetCapturedStderr();
        LeaveScratchFolder();
        EXPECT_EQ(code, 1);
        EXPECT_EQ(hooks.frames, 0);
        // The newline is part of the search, so the message must run to the end of its line with
        // nothing added; other output on stderr is allowed.
        EXPECT_NE(err.find(c.message + "\n"), std::string::npos) << "stderr:\n" << err;
    }
}

} // namespace
