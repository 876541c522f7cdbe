// The trace line of one frame, on a scene built by hand and seen through its snapshot: every field
// lands under its own key with the value it holds, and each frame's events go into that frame's
// line only.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "input/Input.h"
#include "objects/Bullet.h"
#include "objects/GameState.h"
#include "objects/Item.h"
#include "objects/Player.h"
#include "scene/FrameSnapshot.h"
#include "scene/GameMain.h"
#include "stage/Block.h"
#include "tools/replay/TraceRecorder.h"
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Gives each common field its own value, so a field written under another key shows.
void Mark(CGMainObject& object, int seed) {
    // Neither 0.1f nor 1.0f / 3.0f has an exact binary form, so output rounded to too few digits
    // fails the exact comparison in ExpectMarked.
    object.x = 0.1f * static_cast<float>(seed + 1);
    object.y = -1.25f - static_cast<float>(seed);
    object.vx = 1.0f / 3.0f + static_cast<float>(seed);
    object.vy = -9.0f + 0.3f;
    object.left = 10.5f + static_cast<float>(seed);
    object.top = 20.75f + static_cast<float>(seed);
    object.width = 48.0f + static_cast<float>(seed);
    object.height = 33.0f + static_cast<float>(seed);
    // The value is negative for every seed used here, from -3 for seed 0 to -7 for seed 4, so a
    // lost sign shows.
    object.hp = -3 - seed;
    object.alive = seed % 2 == 0;
    object.direction = seed % 2;
    object.frame = 100 + seed;
    object.counter = 200 + seed;
    object.inAir = seed % 2 != 0;
}

// Compares one entry of "objs" with the live object, so a value must survive both the copy into
// the snapshot and the writing as text. A missing key makes at() throw, which fails the test.
void ExpectMarked(const Json& json, const CGMainObject& object) {
    // The number is read as a double and narrowed to float, so the text needs enough digits to
    // give back the very same float.
    const auto f = [&](const char* key) { return static_cast<float>(json.at(key).get<double>()); };
    EXPECT_EQ(json.at("k").get<long long>(), static_cast<int>(object.kind));
    EXPECT_EQ(f("x"), object.x);
    EXPECT_EQ(f("y"), object.y);
    EXPECT_EQ(f("vx"), object.vx);
    EXPECT_EQ(f("vy"), object.vy);
    EXPECT_EQ(f("l"), object.left);
    EXPECT_EQ(f("t"), object.top);
    EXPECT_EQ(f("w"), object.width);
    EXPECT_EQ(f("h"), object.height);
    EXPECT_EQ(json.at("hp").get<long long>(), object.hp);
    EXPECT_EQ(json.at("a").get<long long>(), object.alive ? 1 : 0);
    EXPECT_EQ(json.at("d").get<long long>(), object.direction);
    EXPECT_EQ(json.at("fr").get<long long>(), object.frame);
    EXPECT_EQ(json.at("c").get<long long>(), object.counter);
    EXPECT_EQ(json.at("air").get<long long>(), object.inAir ? 1 : 0);
}

TEST(TraceRecorder, FrameLineCarriesEveryField) {
    const CGameMain scene;
    GameState state;
    state.phase = GamePhase::VictoryPause;
    state.phaseFrames = 61;
    state.mapNumber = 24;
    state.mapWidth = 1920;
    state.timeCount = -1;
    state.scrollX = 1280;
    // The counts run 1, 11, 21 and so on by button index. The list expected below has six entries,
    // so a change to kButtonCount must be matched there.
    for (int i = 0; i < kButtonCount; ++i) {
        state.input.Set(static_cast<Button>(i), 10 * i + 1);
    }

    // The state takes over each object, and the plain pointers kept here serve to mark it and to
    // compare it later.
    auto* player = static_cast<CPlayer*>(state.Add(std::make_unique<CPlayer>(nullptr)));
    player->shotTimer = 4;
    player->stunTimer = 59;
    player->invincibleTimer = 89;
    CGMainObject* block = state.Add(std::make_unique<CBlock>(1.0f, 2.0f, 3.0f, 4.0f));
    // The quotes must be escaped for the line to stay valid JSON. The hex escape ends at the
    // backslash that follows it.
    CGMainObject* enemy = state.Add(std::make_unique<CEnemy>(5.0f, 6.0f, "boss \"\xE9\"", nullptr));
    // The last two arguments, 5 and 7, are the ones expected back as "owner" and "power".
    CGMainObject* bullet = state.Add(std::make_unique<CBullet>(state, 1, 2, 3, 4, 5, 6, 5, 7));
    CGMainObject* item = state.Add(std::make_unique<CItem>(state, 1, 2, 3, 4, 1));
    const std::vector<CGMainObject*> objects = {player, block, enemy, bullet, item};
    // Marking comes after construction, so it overwrites what the constructors set, and before
    // FillSnapshot, which must see the marked values. The index is the seed: x runs from 0.1 for
    // the player to 0.5 for the item.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Mark(*objects[i], static_cast<int>(i));
    }

    FrameSnapshot snapshot;
    scene.FillSnapshot(state, snapshot);
    // FrameLine returns the line as a string, so no output file is needed. With false as the
    // second argument the line has no "draws" key at all, not an empty list.
    TraceRecorder recorder(nullptr, false);
    const std::string line = recorder.FrameLine(42, snapshot);

    // With exceptions turned off, bad JSON gives a discarded value, and the assertion can then
    // print the line.
    const Json json = Json::parse(line, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << line;
    EXPECT_EQ(json.at("f").get<long long>(), 42);
    EXPECT_EQ(json.at("phase").get<long long>(), 3);
    EXPECT_EQ(json.at("pf").get<long long>(), 61);
    EXPECT_EQ(json.at("time").get<long long>(), -1);
    EXPECT_EQ(json.at("map").get<long long>(), 24);
    EXPECT_EQ(json.at("mapw").get<long long>(), 1920);
    EXPECT_EQ(json.at("scroll").get<long long>(), 1280);
    std::vector<long long> keys;
    for (const Json& count : json.at("keys")) {
        keys.push_back(count.get<long long>());
    }
    EXPECT_EQ(keys, (std::vector<long long>{1, 11, 21, 31, 41, 51}));
    EXPECT_FALSE(json.contains("draws"));

    const Json& objs = json.at("objs");
    ASSERT_EQ(objs.size(), objects.size());
    // Keys each kind adds to the 15 that ExpectMarked checks: a player entry has 18, a block 15.
    // The exact size also catches a stray key.
    const std::size_t extraFields[] = {3, 0, 1, 2, 1}; // player, block, enemy, bullet, item
    for (std::size_t i = 0; i < objs.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectMarked(objs[i], *objects[i]);
        EXPECT_EQ(objs[i].size(), 15u + extraFields[i]);
    }
    EXPECT_EQ(objs[0].at("shot").get<long long>(), 4);
    EXPECT_EQ(objs[0].at("stun").get<long long>(), 59);
    EXPECT_EQ(objs[0].at("inv").get<long long>(), 89);
    // The byte that is not UTF-8 goes out as \u00e9, which a JSON reader takes as U+00E9.
    EXPECT_NE(line.find(R"("name":"boss \"\u00e9\"")"), std::string::npos) << line;
    EXPECT_EQ(objs[2].at("name"), "boss \"\u00e9\"");
    EXPECT_EQ(objs[3].at("owner").get<long long>(), 5);
    EXPECT_EQ(objs[3].at("power").get<long long>(), 7);
    EXPECT_EQ(objs[4].at("type").get<long long>(), 1);
}

TEST(TraceRecorder, EventsBelongToTheFrameTheyHappenIn) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    const FrameSnapshot scene; // an empty list
    TraceRecorder recorder(out, true);
    recorder.OnRandom(7, 3); // before the frames start: in no line
    recorder.StartFrames();
    recorder.OnRandom(5, 0);
    recorder.OnRandom(-1, 0);
    // The "snd" list is expected to be empty, so neither this call nor the stop below may leave an
    // entry.
    recorder.OnSoundStart(SoundHandle(-1), 3); // not a loaded sound
    recorder.OnSoundStop(SoundHandle(0));
    // The colour is split into red, green and blue: 0x12, 0x34 and 0x56 come out as [18,52,86].
    recorder.OnDrawRect(-5, 0, 640, 481, 0x123456, false);
    recorder.OnDrawImage(1, 2, ImageHandle(-1), true);
    // An image handle of -1 is written as null, the double 3.0 as plain 3, and the two flags as 0
    // and 1.
    recorder.OnDrawRotated(3, -4, 3.0, 0.5, ImageHandle(-1), false, true);
    recorder.OnDrawText(30, 10, 0xFFFFFF, "12.\t5");
    recorder.WriteFrame(0, scene);
    // No event comes between the two writes, so this line shows whether the first write emptied
    // the lists.
    recorder.WriteFrame(1, scene);
    EXPECT_FALSE(recorder.WriteFailed());

    // A stream open for both needs a repositioning call between writing and reading, and reading
    // must start at the first byte.
    std::rewind(out);
    std::string text;
    char buffer[512];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
        text.append(buffer, got);
    }
    std::fclose(out);

    const std::string tail0 =
        R"("snd":[],"rand":[[5,0],[-1,0]],"draws":[["rect",-5,0,640,481,[18,52,86],0],)"
        R"(["image",1,2,null,1],["rotated",3,-4,3,0.5,null,0,1],)"
        R"(["text",30,10,[255,255,255],"12.\u00095"]]})";
    const std::string tail1 = R"("snd":[],"rand":[],"draws":[]})";
    // The first line loses its newline here while the second keeps it, hence the "\n" added to
    // tail1 below.
    const std::size_t split = text.find('\n');
    ASSERT_NE(split, std::string::npos);
    const std::string line0 = text.substr(0, split);
    const std::string line1 = text.substr(split + 1);
    const auto endsWith = [](const std::string& text, const std::string& end) {
        // The size test must come first: for a shorter text the subtraction would wrap around and
        // compare would throw.
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_EQ(line0.rfind("{\"f\":0,", 0), 0u);
    EXPECT_TRUE(endsWith(line0, tail0)) << line0;
    EXPECT_EQ(line1.rfind("{\"f\":1,", 0), 0u);
    EXPECT_TRUE(endsWith(line1, tail1 + "\n")) << line1;
}

// Both fills hold three objects, so the list's size alone can't reveal leftovers; the fields of
// the reused slots are checked instead.
TEST(TraceRecorder, ASnapshotFilledAgainKeepsNothingOfTheLastFrame) {
    const CGameMain scene;
    GameState state;
    auto* player = static_cast<CPlayer*>(state.Add(std::make_unique<CPlayer>(nullptr)));
    player->stunTimer = 59;
    state.Add(std::make_unique<CEnemy>(5.0f, 6.0f, "boss", nullptr));
    state.Add(std::make_unique<CBullet>(state, 1, 2, 3, 4, 5, 6, 1, 7));
    FrameSnapshot snapshot;
    scene.FillSnapshot(state, snapshot);
    ASSERT_EQ(snapshot.objects.size(), 3u);
    EXPECT_EQ(snapshot.objects[1].name, "boss");

    // The next frame: the enemy and the shot have gone and two items took their places.
    for (int i = 0; i < 2; ++i) {
        // Takes off the bullet, then the enemy. The player stays in slot 0, so its pointer is
        // still good below.
        state.objects.pop_back();
    }
    state.Add(std::make_unique<CItem>(state, 1, 2, 3, 4, 1));
    state.Add(std::make_unique<CItem>(state, 1, 2, 3, 4, 0));
    player->stunTimer = 0;
    scene.FillSnapshot(state, snapshot);
    ASSERT_EQ(snapshot.objects.size(), 3u);
    EXPECT_EQ(snapshot.objects[0].stunTimer, 0);
    EXPECT_EQ(snapshot.objects[1].kind, ObjectKind::Item);
    // Slot 1 held "boss" after the first fill, and an item has no name to write over it, so the
    // field must be reset.
    EXPECT_EQ(snapshot.objects[1].name, "");
    EXPECT_EQ(snapshot.objects[1].itemType, 1);
    EXPECT_EQ(snapshot.objects[2].kind, ObjectKind::Item);
    // This slot held the bullet with owner 1 and power 7, and both must be back to 0.
    EXPECT_EQ(snapshot.objects[2].owner, 0);
    EXPECT_EQ(snapshot.objects[2].power, 0);
}

} // namespace
