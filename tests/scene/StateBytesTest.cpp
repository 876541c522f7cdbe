// A game state as bytes: read back it goes on exactly as the original, a copy goes on on its own,
// and bytes that are not such a state are refused without touching the state. Practice loads
// states from bytes, so every field is held to what the game could have reached: bytes that are
// taken save back to themselves, and nothing taken makes a frame cost more than play can.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <type_traits>

#include "SceneSupport.h"
#include "input/InputScript.h"
#include "objects/Bullet.h"
#include "objects/Effect.h"
#include "objects/Item.h"
#include "scene/FrameSnapshot.h"
#include "scene/ObjectFields.h"

namespace fs = std::filesystem;

namespace {

// Where the bytes hold what the tests below change by hand: a 16-byte header (magic, version, map
// and enemy-kind counts), seven 4-byte values from the phase to the stage width, the key counts
// (3 x 6 x 4 bytes), the random words (4 x 8), five track clocks (23 bytes each), the clock (8),
// then the warned exits (a count, then 12 bytes each) and the warned maps (a count, 4 each).
constexpr std::size_t kPhaseAt = 16;
constexpr std::size_t kWarnedExitsAt = 16 + 7 * 4 + 18 * 4 + 4 * 8 + 5 * 23 + 8;

template <class T> T* First(GameState& state, ObjectKind kind) {
    for (const std::unique_ptr<CGMainObject>& object : state.objects) {
        if (object->GetKind() == kind) {
            return static_cast<T*>(object.get());
        }
    }
    return nullptr;
}

template <class T> T ReadAt(const std::vector<unsigned char>& bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}
template <class T> void WriteAt(std::vector<unsigned char>& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

class StateBytes : public SceneTest {
  protected:
    // Plays into the first map with a few shots fired, so that every kind of object is there.
    void PlayABit() {
        StartPlay();
        for (int i = 0; i < 90; ++i) {
            Frame(i % 10 == 0 ? std::vector<Button>{Button::Shoot} : std::vector<Button>{});
        }
        AddEnemy(300.0f, 100.0f, "teki1");
        state.Add(std::make_unique<CItem>(state, 200, 200, 32, 32, 1));
    }
    // Plays on the first map, whose two blocks and two enemies stay in place, with two shots on
    // their way; an enemy from the behaviours and an item are put in by hand.
    void PlayOnMapZero() {
        StartPlay();
        SetMap(0, 100, 400);
        for (int i = 0; i < 60; ++i) {
            Frame(i == 0 || i == 10 ? std::vector<Button>{Button::Shoot} : std::vector<Button>{});
        }
        AddEnemy(300.0f, 100.0f, "teki1");
        state.Add(std::make_unique<CItem>(state, 200, 200, 32, 32, 1));
        ASSERT_EQ(state.mapNumber, 0);
    }
    std::vector<unsigned char> Save() const { return scene->SaveState(state); }

    // Whether `bytes` are refused with a reason holding `reason`, leaving the target alone.
    ::testing::AssertionResult Refused(const std::vector<unsigned char>& bytes,
                                       const std::string& reason) const {
        GameState target = state;
        const std::vector<unsigned char> before = scene->SaveState(target);
        std::string error;
        if (scene->RestoreState(bytes, target, error)) {
            return ::testing::AssertionFailure() << "taken";
        }
        if (error.find(reason) == std::string::npos) {
            return ::testing::AssertionFailure() << "refused with \"" << error << "\"";
        }
        if (scene->SaveState(target) != before) {
            return ::testing::AssertionFailure() << "refused but the state changed";
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Refused(const std::function<void(GameState&)>& change,
                                       const std::string& reason) const {
        GameState changed = state;
        change(changed);
        return Refused(scene->SaveState(changed), reason);
    }
};

TEST_F(StateBytes, RestoredStateGoesOnAsTheOriginal) {
    PlayABit();
    const std::vector<unsigned char> saved = Save();
    GameState restored;
    std::string error;
    ASSERT_TRUE(scene->RestoreState(saved, restored, error)) << error;
    EXPECT_EQ(scene->SaveState(restored), saved) << "the bytes read back write the same bytes";

    GameState copy = state; // a copy by value goes on on its own too
    InputFrame walk;
    walk.SetKey(Button::Right);
    walk.SetKey(Button::Shoot, true);
    for (int i = 0; i < 200; ++i) {
        scene->Tick(state, walk, nullptr);
        scene->Tick(restored, walk, nullptr);
        scene->Tick(copy, walk, nullptr);
        ASSERT_EQ(scene->SaveState(restored), Save()) << "frame " << i;
        ASSERT_EQ(scene->SaveState(copy), Save()) << "frame " << i;
    }
    FrameSnapshot a;
    FrameSnapshot b;
    scene->FillSnapshot(state, a);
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
        EXPECT_FALSE(scene->RestoreState(cases[i], state, error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
        EXPECT_EQ(Save(), before) << "case " << i;
    }
    std::string error;
    EXPECT_TRUE(scene->RestoreState(saved, state, error)) << error;
}

// A block of the size the fuzzer gave drew (size / 32)^2 tiles in the next frame, more than 2 GB
// of draw list. Blocks never move or change: each must be the shown map's own.
TEST_F(StateBytes, ABlockIsTheShownMapsBlock) {
    PlayOnMapZero();
    EXPECT_TRUE(Refused(
        [](GameState& s) {
            auto* block = First<CGMainObject>(s, ObjectKind::Block);
            block->width = 1.0e7f;
            block->height = 1.0e7f;
        },
        "object 1 (block 0 of map 0): width is 10000000, must be 960"));
    EXPECT_TRUE(Refused([](GameState& s) { First<CGMainObject>(s, ObjectKind::Block)->top += 1; },
                        "object 1 (block 0 of map 0): top is 449, must be 448"));
    EXPECT_TRUE(
        Refused([](GameState& s) { s.Add(First<CGMainObject>(s, ObjectKind::Block)->Clone()); },
                "(block 2 of map 0): the map has 2 blocks"));
    EXPECT_TRUE(Refused(
        [](GameState& s) {
            CGMainObject* last = nullptr;
            for (const std::unique_ptr<CGMainObject>& object : s.objects) {
                last = object->GetKind() == ObjectKind::Block ? object.get() : last;
            }
            s.objects.remove_if([last](const auto& object) { return object.get() == last; });
        },
        "1 of map 0's 2 blocks"));
}

// The fuzzer's slow frame: every shot and enemy tests itself against every object, so a list of
// tens of thousands took seconds a frame. No more objects than the shown map can hold are taken,
// nor a player whose hit points the status bar would draw a billion segments for.
TEST_F(StateBytes, NoMoreObjectsThanTheMapHolds) {
    PlayOnMapZero();
    EXPECT_TRUE(Refused(
        [](GameState& s) {
            const CGMainObject* player = s.Player();
            for (int i = 0; i < 30000; ++i) {
                s.Add(std::make_unique<CBullet>(s, player->x, player->y, 8.0f, 0.0f, 8.0f, 8.0f, 0,
                                                1));
            }
        },
        "objects, map 0 holds 1 to "));
    EXPECT_TRUE(Refused([](GameState& s) { s.Player()->hp = 1000000000; },
                        "object 0 (player): hp is 1000000000, must be -2000000000 to 20"));
}

TEST_F(StateBytes, PhaseAndMapNumberAreOnesTheGameHas) {
    PlayOnMapZero();
    const std::vector<std::pair<std::function<void(GameState&)>, std::string>> cases = {
        {[](GameState& s) { s.phase = static_cast<GamePhase>(4); }, "phase is 4, must be 0 to 3"},
        {[](GameState& s) { s.phase = static_cast<GamePhase>(-1); }, "phase is -1, must be 0 to 3"},
        {[](GameState& s) { s.mapNumber = 25; }, "mapNumber is 25, must be 0 to 24"},
        {[](GameState& s) { s.mapNumber = -1; }, "mapNumber is -1, must be 0 to 24"},
        // Another map's number with this map's objects: its width is the shown map's no more.
        {[](GameState& s) { s.mapNumber = 1; }, "mapWidth is 960, must be 320"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Refused(c.first, c.second)) << c.second;
    }
    for (const GamePhase phase : {GamePhase::Title, GamePhase::Ending, GamePhase::VictoryPause}) {
        GameState other = state;
        other.phase = phase;
        GameState restored;
        std::string error;
        EXPECT_TRUE(scene->RestoreState(scene->SaveState(other), restored, error)) << error;
    }
}

// The warning sets are sets: entries out of order or twice were put in order or merged, so the
// bytes saved back differed from those taken.
TEST_F(StateBytes, WarningSetsAreTakenOnlyInIncreasingOrder) {
    PlayOnMapZero();
    GameState s = state;
    s.warnedExits = {{3, 0}, {3, 2}};
    s.warnedMaps = {0, 3, 4};
    const std::vector<unsigned char> saved = scene->SaveState(s);
    ASSERT_EQ(ReadAt<std::uint32_t>(saved, kWarnedExitsAt), 2u);
    const std::size_t firstExit = kWarnedExitsAt + 4;
    const std::size_t firstMap = firstExit + 2 * std::size_t{12} + 4;
    ASSERT_EQ(ReadAt<std::int32_t>(saved, firstMap + 4), 3);
    {
        GameState restored;
        std::string error;
        ASSERT_TRUE(scene->RestoreState(saved, restored, error)) << error;
        EXPECT_EQ(scene->SaveState(restored), saved);
    }

    std::vector<unsigned char> swapped = saved;
    WriteAt<std::int32_t>(swapped, firstMap + 4, 4);
    WriteAt<std::int32_t>(swapped, firstMap + 8, 3);
    EXPECT_TRUE(Refused(swapped, "warned map 2 (3): not after the one before"));
    std::vector<unsigned char> twice = saved;
    WriteAt<std::int32_t>(twice, firstMap + 8, 3);
    EXPECT_TRUE(Refused(twice, "warned map 2 (3): not after the one before"));
    std::vector<unsigned char> exitTwice = saved;
    WriteAt<std::uint64_t>(exitTwice, firstExit + 12 + 4, 0);
    EXPECT_TRUE(Refused(exitTwice, "warned exit 1 (map 3, exit 0): not after the one before"));
}

// Whatever single byte is changed, the bytes are refused or they save back to themselves.
TEST_F(StateBytes, EveryByteChangedIsRefusedOrSavesBackTheSame) {
    PlayOnMapZero();
    GameState s = state;
    s.warnedExits = {{3, 1}, {3, 3}};
    s.warnedMaps = {0, 1, 2, 3};
    const std::vector<unsigned char> saved = scene->SaveState(s);
    std::size_t taken = 0;
    for (std::size_t at = 0; at < saved.size(); ++at) {
        for (const int change : {1, 0x80, 0xff}) {
            std::vector<unsigned char> bytes = saved;
            bytes[at] = static_cast<unsigned char>(bytes[at] ^ change);
            GameState restored;
            std::string error;
            if (scene->RestoreState(bytes, restored, error)) {
                ++taken;
                ASSERT_EQ(scene->SaveState(restored), bytes) << "byte " << at << " ^ " << change;
            } else {
                ASSERT_FALSE(error.empty());
            }
        }
    }
    EXPECT_GT(taken, 0u) << "some changes are states too (a position, a counter)";
}

// Another value of the same type.
template <class T> void Nudge(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = !value;
    } else if constexpr (std::is_enum_v<T>) {
        value = value == T{} ? static_cast<T>(1) : T{};
    } else if constexpr (std::is_same_v<T, std::string>) {
        value += "x";
    } else {
        value = static_cast<T>(value + 1);
    }
}
template <class T, std::size_t N> void Nudge(std::array<T, N>& value) {
    Nudge(value[N - 1]);
}

// Each field of the state and of its objects changed alone, in turn, as its table lists it: a copy
// and a moved state have the new value, the saved bytes change and read back to the same bytes
// (unless the value is one play cannot reach), and the snapshot shows it where it shows the field.
class FieldRows : public StateBytes {
  protected:
    template <class Table, class Reach, class Shows>
    void ChangeEach(const Table& table, Reach reach, Shows shows) {
        const std::vector<unsigned char> bytes = scene->SaveState(base);
        fields::ForEach(table, [&](const auto& row) {
            SCOPED_TRACE(row.name);
            ++rows;
            GameState changed = base;
            auto& field = row.at(reach(changed));
            Nudge(field);
            const auto value = field;
            ASSERT_FALSE(row.at(reach(changed)) == row.at(reach(base)));

            const GameState copy = changed;
            GameState from = changed;
            const GameState moved = std::move(from);
            EXPECT_EQ(row.at(reach(copy)), value);
            EXPECT_EQ(row.at(reach(moved)), value);

            const std::vector<unsigned char> saved = scene->SaveState(changed);
            EXPECT_NE(saved, bytes);
            GameState restored;
            std::string error;
            if (scene->RestoreState(saved, restored, error)) {
                EXPECT_EQ(row.at(reach(restored)), value);
                EXPECT_EQ(scene->SaveState(restored), saved);
            } else {
                EXPECT_FALSE(error.empty()); // a value play cannot reach here (a map's width)
            }

            if constexpr (fields::kShown<std::decay_t<decltype(row)>>) {
                FrameSnapshot before;
                FrameSnapshot after;
                scene->FillSnapshot(base, before);
                scene->FillSnapshot(changed, after);
                EXPECT_EQ(row.shown(shows(after)), value);
                EXPECT_FALSE(row.shown(shows(before)) == value);
            }
        });
    }
    // The object at `index` of a state, as its class; its entry in a snapshot.
    template <class T> static auto Object(std::size_t index) {
        return [index](auto& s) -> auto& {
            using Class = std::conditional_t<std::is_const_v<std::remove_reference_t<decltype(s)>>,
                                             const T, T>;
            return static_cast<Class&>(**std::next(s.objects.begin(), index));
        };
    }
    static auto Entry(std::size_t index) {
        return [index](FrameSnapshot& f) -> ObjectSnapshot& { return f.objects[index]; };
    }
    std::size_t IndexOf(ObjectKind kind) const {
        std::size_t index = 0;
        for (const std::unique_ptr<CGMainObject>& object : base.objects) {
            if (object->kind == kind) {
                return index;
            }
            ++index;
        }
        ADD_FAILURE() << "no object of kind " << static_cast<int>(kind);
        return 0;
    }

    GameState base;
    int rows = 0;
};

TEST_F(FieldRows, EachFieldIsInTheCopyTheBytesAndTheSnapshot) {
    PlayOnMapZero();
    base = state;
    base.events.Clear();
    const auto whole = [](auto& s) -> auto& {
        return s;
    };
    ChangeEach(kStateFields, whole, whole);
    ChangeEach(
        kTrackFields, [](auto& s) -> auto& { return s.tracks[2]; }, whole);
    ChangeEach(kClockFields, whole, whole);
    EXPECT_EQ(rows, 18);

    const std::size_t player = IndexOf(ObjectKind::Player);
    ChangeEach(kCommonFields, Object<CGMainObject>(player), Entry(player));
    ChangeEach(kPlayerFields, Object<CPlayer>(player), Entry(player));
    const std::size_t enemy = IndexOf(ObjectKind::Enemy);
    ChangeEach(kCommonFields, Object<CGMainObject>(enemy), Entry(enemy));
    ChangeEach(kEnemyFields, Object<CEnemy>(enemy), Entry(enemy));
    const std::size_t bullet = IndexOf(ObjectKind::Bullet);
    ChangeEach(kBulletFields, Object<CBullet>(bullet), Entry(bullet));
    const std::size_t item = IndexOf(ObjectKind::Item);
    ChangeEach(kItemFields, Object<CItem>(item), Entry(item));
    EXPECT_EQ(rows, 18 + 14 + 3 + 14 + 1 + 3 + 1);
}

TEST_F(StateBytes, EachFieldIsHeldToItsLimit) {
    PlayOnMapZero();
    GameState& own = state;
    own.Add(std::make_unique<CEffect>(own, 200.0f, 200.0f));
    own.events.Clear();
    ASSERT_NE(First<CBullet>(own, ObjectKind::Bullet), nullptr);
    ASSERT_NE(First<CEnemy>(own, ObjectKind::Enemy), nullptr);
    ASSERT_EQ(First<CEnemy>(own, ObjectKind::Enemy)->name, "dummy");
    std::string error;
    ASSERT_TRUE(scene->RestoreState(Save(), own, error)) << error;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto player = [](GameState& s) { return static_cast<CPlayer*>(s.Player()); };
    const auto enemy = [](GameState& s) { return First<CEnemy>(s, ObjectKind::Enemy); };
    const auto bullet = [](GameState& s) { return First<CBullet>(s, ObjectKind::Bullet); };
    const auto item = [](GameState& s) { return First<CItem>(s, ObjectKind::Item); };
    const auto effect = [](GameState& s) { return First<CEffect>(s, ObjectKind::Effect); };
    struct Case {
        std::function<void(GameState&)> change;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {[](GameState& s) { s.phaseFrames = -1; }, "phaseFrames is -1, must be 0 to 1073741824"},
        {[](GameState& s) { s.mapWidth = 961; }, "mapWidth is 961, must be 960"},
        {[](GameState& s) { s.stageWidth = 1 << 30; }, "stageWidth is 1073741824, must be 960"},
        {[](GameState& s) { s.timeCount = -2; }, "timeCount is -2, must be -1 to 1073741824"},
        // The maps are 10, 20 and 30 tiles wide: the view scrolls from -320 to 320.
        {[](GameState& s) { s.scrollX = 321; }, "scrollX is 321, must be -320 to 320"},
        {[](GameState& s) { s.input.keys[3] = -1; }, "input.keys[3] is -1, must be 0 to"},
        {[](GameState& s) { s.input.counts[5] = (1 << 30) + 1; },
         "input.counts[5] is 1073741825, must be 0 to 1073741824"},
        {[](GameState& s) { s.random.words = {}; }, "random.words are all 0"},
        {[](GameState& s) { s.tracks[2].rate += 1; }, "track 2: rate is"},
        {[](GameState& s) { s.tracks[0].loaded = false; }, "track 0: loaded is 0, must be 1"},
        {[](GameState& s) { s.tracks[1].startFrame = s.clock + 1; }, "track 1: startFrame is"},
        {[](GameState& s) { s.clock = (std::uint64_t{1} << 48) + 1; },
         "clock is 281474976710657, must be 0 to 281474976710656"},
        {[](GameState& s) {
             s.warnedExits.insert({0, 0});
         },
         "warned exit 0 (map 0, exit 0): the exit leads to a map"},
        {[](GameState& s) {
             s.warnedExits.insert({3, 4});
         },
         "warned exit 0 (map 3, exit 4): no exit of the game's maps"},
        {[](GameState& s) { s.warnedMaps.insert(25); }, "warned map 1 (25): no map of the game"},
        {[&](GameState& s) { player(s)->x = nan; }, "object 0 (player): x is nan"},
        {[&](GameState& s) { player(s)->y = inf; }, "object 0 (player): y is inf"},
        {[&](GameState& s) { player(s)->left = -1.0e15f; }, "object 0 (player): left is -9.99"},
        {[&](GameState& s) { player(s)->vy = 1.0e9f; }, "object 0 (player): vy is 1e+09"},
        {[&](GameState& s) { player(s)->hp = 21; }, "object 0 (player): hp is 21"},
        {[&](GameState& s) { player(s)->width = 31.0f; }, "(player): width is 31, must be 30"},
        {[&](GameState& s) { player(s)->direction = 2; },
         "(player): direction is 2, must be 0 to 1"},
        {[&](GameState& s) { player(s)->frame = 54; }, "(player): frame is 54, must be 0 to 53"},
        {[&](GameState& s) { player(s)->counter = -1; }, "(player): counter is -1"},
        {[&](GameState& s) { player(s)->shotTimer = 21; }, "shotTimer is 21, must be 0 to 20"},
        {[&](GameState& s) { player(s)->stunTimer = -1; }, "stunTimer is -1, must be 0 to 60"},
        {[&](GameState& s) { player(s)->invincibleTimer = 91; },
         "invincibleTimer is 91, must be 0 to 90"},
        {[&](GameState& s) { enemy(s)->width = 33.0f; }, "(enemy): width is 33, must be 32"},
        {[&](GameState& s) { enemy(s)->hp = 4; }, "(enemy): hp is 4, must be -2000000000 to 3"},
        {[&](GameState& s) { enemy(s)->frame = 4; }, "(enemy): frame is 4, must be 0 to 3"},
        {[&](GameState& s) { enemy(s)->name = "nobody home"; },
         "(enemy): \"nobody home\" is no enemy of the table, the behaviours or the maps"},
        {[&](GameState& s) { enemy(s)->name = std::string(100000, 'x'); },
         "(enemy): a name longer than any the game knows"},
        {[&](GameState& s) { bullet(s)->picture = 6; }, "(bullet): picture is 6, must be 0 to 5"},
        {[&](GameState& s) { bullet(s)->power = 99; }, "(bullet): power is 99, must be 1 to 5"},
        {[&](GameState& s) { bullet(s)->owner = -1; }, "(bullet): owner is -1, must be 0 to 5"},
        {[&](GameState& s) { bullet(s)->width = -1.0f; }, "(bullet): width is -1"},
        {[&](GameState& s) { bullet(s)->hp = 1; }, "(bullet): hp is 1, must be 0"},
        {[&](GameState& s) { item(s)->type = 2; }, "(item): type is 2, must be 0 to 1"},
        {[&](GameState& s) { effect(s)->frame = 3; }, "(effect): frame is 3, must be 0 to 2"},
        {[&](GameState& s) { s.Add(std::make_unique<CPlayer>(nullptr)); }, "is a second player"},
        {[&](GameState& s) { s.objects.pop_front(); }, "object 0 is a block, the player must"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Refused(c.change, c.reason)) << c.reason;
    }

    // What is not a field of the state: the frame around it.
    const std::vector<unsigned char> saved = Save();
    std::vector<unsigned char> version = saved;
    WriteAt<std::uint32_t>(version, 4, 2);
    std::vector<unsigned char> otherData = saved;
    WriteAt<std::uint32_t>(otherData, 8, 24);
    std::vector<unsigned char> flag = saved;
    // The first track's `loaded`, just after the random words.
    flag[kPhaseAt + 7 * std::size_t{4} + 18 * std::size_t{4} + 4 * std::size_t{8}] = 2;
    std::vector<unsigned char> longer = saved;
    longer.insert(longer.end(), {1, 2, 3});
    EXPECT_TRUE(Refused(std::vector<unsigned char>(saved.begin(), saved.begin() + 2),
                        "too short for one (2 bytes)"));
    EXPECT_TRUE(Refused({'V', 'K', 'S', 'X', 1, 0, 0, 0}, "the magic is not VKST"));
    EXPECT_TRUE(Refused(version, "version 2, this game reads version 1"));
    EXPECT_TRUE(Refused(otherData, "saved with other game data (24 maps and 2 enemy kinds"));
    EXPECT_TRUE(Refused(flag, "track 0: loaded is 2, a flag is 0 or 1"));
    EXPECT_TRUE(Refused(longer, "3 bytes after the last object"));
    EXPECT_TRUE(Refused(std::vector<unsigned char>(saved.begin(), saved.begin() + 100),
                        "cut short in the state's values"));
    EXPECT_TRUE(
        Refused(std::vector<unsigned char>(saved.begin(), saved.end() - 3), "cut short in object"));
}

// Play makes states at the edges of the limits: these are taken as they are.
TEST_F(StateBytes, StatesPlayReachesAreTaken) {
    PlayOnMapZero();
    const std::vector<std::function<void(GameState&)>> reachable = {
        // A fall that has gone on for days: the speed no longer grows, the position barely.
        [](GameState& s) {
            First<CEnemy>(s, ObjectKind::Enemy)->vy = 8388608.0f;
            First<CEnemy>(s, ObjectKind::Enemy)->y = 1.4e14f;
        },
        // Out of time, the player dead and frozen after its last hit.
        [](GameState& s) {
            s.timeCount = -1;
            s.Player()->hp = -100;
        },
        // An enemy hit down to its last point; one that the table does not know.
        [](GameState& s) { First<CEnemy>(s, ObjectKind::Enemy)->hp = 1; },
        [](GameState& s) {
            s.Add(std::make_unique<CEnemy>(0.0f, 0.0f, "nobody", nullptr));
            s.Add(std::make_unique<CEnemy>(0.0f, 0.0f, "dummy ", nullptr));
        },
        // The view still where the widest map left it, on the narrowest.
        [](GameState& s) { s.scrollX = 320; },
        [](GameState& s) {
            s.warnedExits = {{3, 0}, {3, 1}, {3, 2}, {3, 3}};
        },
    };
    for (std::size_t i = 0; i < reachable.size(); ++i) {
        GameState s = state;
        reachable[i](s);
        const std::vector<unsigned char> saved = scene->SaveState(s);
        GameState restored;
        std::string error;
        ASSERT_TRUE(scene->RestoreState(saved, restored, error)) << "case " << i << ": " << error;
        EXPECT_EQ(scene->SaveState(restored), saved) << "case " << i;
    }
}

// Every state of the full playthrough on the shipped data, from the logo through the boss and the
// ending back to the title, is taken and saves back to the same bytes.
class ShippedStateBytes : public ScratchPlatformTest {
  protected:
    void SetUp() override {
        ScratchPlatformTest::SetUp();
        fs::copy(fs::path(VELK_SOURCE_DIR) / "file", fs::current_path() / "file",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

TEST_F(ShippedStateBytes, EveryStateOfThePlaythroughRoundTrips) {
    std::ifstream in(fs::path(VELK_SOURCE_DIR) / "tests/replays/full_playthrough.txt");
    std::stringstream text;
    text << in.rdbuf();
    InputScript script;
    InputScriptError scriptError;
    ASSERT_TRUE(script.Parse(text.str(), scriptError)) << scriptError.message;

    CGameMain game;
    game.LoadAssets();
    ASSERT_EQ(game.FatalDataError(), "");
    GameState state = game.NewState(1);
    bool seen[4] = {};
    std::size_t mostObjects = 0;
    const std::int64_t frames = script.FrameCount() + 600; // the ending, then the title again
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        game.Tick(state, script.FrameAt(frame), nullptr);
        state.events.Clear();

        const std::vector<unsigned char> saved = game.SaveState(state);
        GameState restored;
        std::string error;
        ASSERT_TRUE(game.RestoreState(saved, restored, error))
            << "frame " << frame << ": " << error;
        ASSERT_EQ(game.SaveState(restored), saved) << "frame " << frame;
        seen[static_cast<std::size_t>(state.phase)] = true;
        mostObjects = std::max(mostObjects, state.objects.size());
    }
    for (const GamePhase phase :
         {GamePhase::Title, GamePhase::Play, GamePhase::VictoryPause, GamePhase::Ending}) {
        EXPECT_TRUE(seen[static_cast<std::size_t>(phase)]) << static_cast<int>(phase);
    }
    EXPECT_EQ(state.phase, GamePhase::Title);
    EXPECT_GT(mostObjects, 20u) << "shots, enemies and blocks in the list at once";
}

} // namespace
