// A game state as bytes and back. The bytes hold every value of the state in a fixed order, in the
// machine's own byte order: they are for this build of the game on this machine (save slots,
// rewinding, a ghost), not a file format to exchange. Objects are written by kind with their
// fields; what an object takes from the game's data (an enemy's table row and behaviour, every
// picture) is looked up again when it is read back.
//
// Practice loads states from bytes, so the bytes are taken for what they are: every field is
// checked against what the game's data and rules allow (the tables below give each field's
// limit), so that a restored state is one the game could have reached, costs a frame what such a
// state costs, and saves back to exactly the bytes it came from.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "enemies/Behaviours.h"
#include "enemies/Enemy.h"
#include "objects/AssetCatalogue.h"
#include "objects/Bullet.h"
#include "objects/Effect.h"
#include "objects/Item.h"
#include "objects/Player.h"
#include "scene/FrameSnapshot.h"
#include "scene/GameMain.h"
#include "scene/SaveTable.h"
#include "stage/Block.h"
#include "stage/StageReaders.h"

namespace {

using savetable::ByteReader;
using savetable::ByteWriter;
using savetable::SaveField;
template <class T> using Range = savetable::SRange<T>;

constexpr char kMagic[4] = {'V', 'K', 'S', 'T'};
constexpr std::uint32_t kVersion = 1;

// What the rules themselves bound, beyond the data readers' limits (stage/StageReaders.h).
//
// Frame counts (a phase's frames, an object's counter, how long a key has been held, the play
// time left) stay below 2^30, some 200 days at 60 frames a second: more than any session, and far
// enough below 2^31 that the frames played after a restore cannot overflow them.
constexpr std::int32_t kMaxFrames = 1 << 30;
// The game's own clock: 2^48 frames, some 150000 years.
constexpr std::uint64_t kMaxClock = std::uint64_t{1} << 48;
// Nothing moves faster than a fall: 0.3 px a frame faster each frame, until the speed is a float
// that 0.3 no longer changes (2^23 px a frame, after 28 million frames). A fall then stops
// near 2^47 px, where that speed no longer changes the position; walking off a map's edge stops
// near 2^27 px. Speeds stay within 2^24 and positions within 2^48 px either way.
constexpr float kMaxSpeed = 16777216.0f;        // 2^24
constexpr float kMaxReach = 281474976710656.0f; // 2^48
// An enemy starts with its table row's hit points (within kMaxHitPoints either way) and loses
// what hits it; a billion more is far more than hits take.
constexpr std::int32_t kLowestHp = static_cast<std::int32_t>(-2 * kMaxHitPoints);
// A falling enemy leaves an item of type 0 (hit points) or 1 (play time).
constexpr std::int32_t kLastItemType = 1;
// The player's shots (objects/Player.cpp): owner 0, power 1, 8 px a frame.
constexpr std::int32_t kPlayerShotOwner = 0;
constexpr std::int32_t kPlayerShotPower = 1;
constexpr std::int32_t kPlayerShotSpeed = 8;
// A death leaves one effect; running out of time, one more.
constexpr std::uint64_t kMostEffects = 2;

// What an object of the kind being read may hold.
struct SObjectLimits {
    Range<std::int32_t> hp{0, 0};
    Range<float> width{0.0f, 0.0f};
    Range<float> height{0.0f, 0.0f};
    std::int32_t lastFrame = 0;
};

// What the limits are measured against: the game's data and what has been read of the state.
struct SContext {
    const std::vector<CMapData>* maps = nullptr;
    const std::array<TrackClock, kTrackCount>* lengths = nullptr;
    const GameState* state = nullptr;
    Range<std::int32_t> scroll{0, 0};
    Range<std::int32_t> shotOwner{kPlayerShotOwner, kPlayerShotOwner};
    Range<std::int32_t> shotPower{kPlayerShotPower, kPlayerShotPower};
    std::int32_t slowestShot = kPlayerShotSpeed;
    std::int32_t bulletPictures = 0;
    std::size_t track = 0; // the track clock being checked
    SObjectLimits object;  // for the object being checked
};

template <class Owner> Range<bool> Flag(const SContext&, const Owner&) {
    return {false, true};
}
template <class Owner> Range<std::int32_t> FrameCount(const SContext&, const Owner&) {
    return {0, kMaxFrames};
}
template <class Owner> Range<std::uint64_t> AnyWord(const SContext&, const Owner&) {
    return {0, std::numeric_limits<std::uint64_t>::max()};
}

// ---- The state's own values --------------------------------------------------------------------

static_assert(CGameMain::Title == 0 && CGameMain::Play == 1 && CGameMain::Ending == 2 &&
                  CGameMain::VictoryPause == 3 &&
                  static_cast<std::int32_t>(GamePhase::VictoryPause) == CGameMain::VictoryPause,
              "the phases are 0 to 3");
Range<std::int32_t> Phase(const SContext&, const GameState&) {
    return {CGameMain::Title, CGameMain::VictoryPause};
}
Range<std::int32_t> MapNumber(const SContext& c, const GameState&) {
    return {0, static_cast<std::int32_t>(c.maps->size()) - 1};
}
// The shown map's width (mapNumber comes first, so it is known to be a map by now).
Range<std::int32_t> ShownMapWidth(const SContext& c, const GameState& s) {
    const std::int32_t width = (*c.maps)[static_cast<std::size_t>(s.mapNumber)].width;
    return {width, width};
}
// -1 once the time has run out; a time bonus adds to it.
Range<std::int32_t> TimeLeft(const SContext&, const GameState&) {
    return {-1, kMaxFrames};
}
Range<std::int32_t> Scroll(const SContext& c, const GameState&) {
    return c.scroll;
}

using KeyCounts = std::array<std::int32_t, kButtonCount>;
using RandomWords = std::array<std::uint64_t, 4>;

#define VELK_FIELD(Owner, Type, member, limit) VELK_SAVED(Owner, SContext, Type, member, limit)

constexpr SaveField<SContext, GameState> kStateFields[] = {
    VELK_FIELD(GameState, std::int32_t, phase, Phase),
    VELK_FIELD(GameState, std::int32_t, phaseFrames, FrameCount<GameState>),
    VELK_FIELD(GameState, std::int32_t, mapNumber, MapNumber),
    VELK_FIELD(GameState, std::int32_t, mapWidth, ShownMapWidth),
    VELK_FIELD(GameState, std::int32_t, timeCount, TimeLeft),
    VELK_FIELD(GameState, std::int32_t, scrollX, Scroll),
    VELK_FIELD(GameState, std::int32_t, stageWidth, ShownMapWidth),
    VELK_FIELD(GameState, KeyCounts, input.keys, FrameCount<GameState>),
    VELK_FIELD(GameState, KeyCounts, input.pad, FrameCount<GameState>),
    VELK_FIELD(GameState, KeyCounts, input.counts, FrameCount<GameState>),
    VELK_FIELD(GameState, RandomWords, random.words, AnyWord<GameState>),
};

// A track's length is the loaded track's; a track that did not load is never started.
const TrackClock& Length(const SContext& c) {
    return (*c.lengths)[c.track];
}
Range<bool> TrackLoaded(const SContext& c, const TrackClock&) {
    return {Length(c).loaded, Length(c).loaded};
}
Range<std::uint32_t> TrackRate(const SContext& c, const TrackClock&) {
    return {Length(c).rate, Length(c).rate};
}
Range<std::uint64_t> TrackSamples(const SContext& c, const TrackClock&) {
    return {Length(c).samples, Length(c).samples};
}
Range<bool> TrackFlag(const SContext& c, const TrackClock&) {
    return {false, Length(c).loaded};
}
// Started at the clock of its frame, so never after the clock.
Range<std::uint64_t> TrackStart(const SContext& c, const TrackClock&) {
    return {0, Length(c).loaded ? c.state->clock : 0};
}

constexpr SaveField<SContext, TrackClock> kTrackFields[] = {
    VELK_FIELD(TrackClock, bool, loaded, TrackLoaded),
    VELK_FIELD(TrackClock, std::uint32_t, rate, TrackRate),
    VELK_FIELD(TrackClock, std::uint64_t, samples, TrackSamples),
    VELK_FIELD(TrackClock, bool, started, TrackFlag),
    VELK_FIELD(TrackClock, bool, looped, TrackFlag),
    VELK_FIELD(TrackClock, std::uint64_t, startFrame, TrackStart),
};

Range<std::uint64_t> Clock(const SContext&, const GameState&) {
    return {0, kMaxClock};
}

constexpr SaveField<SContext, GameState> kClockFields[] = {
    VELK_FIELD(GameState, std::uint64_t, clock, Clock),
};

// ---- Objects -----------------------------------------------------------------------------------

Range<float> Position(const SContext&, const CGMainObject&) {
    return {-kMaxReach, kMaxReach};
}
Range<float> Speed(const SContext&, const CGMainObject&) {
    return {-kMaxSpeed, kMaxSpeed};
}
Range<std::int32_t> HitPoints(const SContext& c, const CGMainObject&) {
    return c.object.hp;
}
Range<float> Width(const SContext& c, const CGMainObject&) {
    return c.object.width;
}
Range<float> Height(const SContext& c, const CGMainObject&) {
    return c.object.height;
}
Range<std::int32_t> Direction(const SContext&, const CGMainObject&) {
    return {0, 1}; // left, right
}
Range<std::int32_t> Frame(const SContext& c, const CGMainObject&) {
    return {0, c.object.lastFrame};
}

constexpr SaveField<SContext, CGMainObject> kCommonFields[] = {
    VELK_FIELD(CGMainObject, float, x, Position),
    VELK_FIELD(CGMainObject, float, y, Position),
    VELK_FIELD(CGMainObject, float, vx, Speed),
    VELK_FIELD(CGMainObject, float, vy, Speed),
    VELK_FIELD(CGMainObject, bool, alive, Flag<CGMainObject>),
    VELK_FIELD(CGMainObject, std::int32_t, hp, HitPoints),
    VELK_FIELD(CGMainObject, float, left, Position),
    VELK_FIELD(CGMainObject, float, top, Position),
    VELK_FIELD(CGMainObject, float, width, Width),
    VELK_FIELD(CGMainObject, float, height, Height),
    VELK_FIELD(CGMainObject, std::int32_t, direction, Direction),
    VELK_FIELD(CGMainObject, std::int32_t, frame, Frame),
    VELK_FIELD(CGMainObject, bool, inAir, Flag<CGMainObject>),
    VELK_FIELD(CGMainObject, std::int32_t, counter, FrameCount<CGMainObject>),
};

Range<std::int32_t> ShotPose(const SContext&, const CPlayer&) {
    return {0, CPlayer::kShotPoseFrames};
}
Range<std::int32_t> Stun(const SContext&, const CPlayer&) {
    return {0, CPlayer::kStunFrames};
}
Range<std::int32_t> Invincible(const SContext&, const CPlayer&) {
    return {0, CPlayer::kInvincibleFrames};
}

constexpr SaveField<SContext, CPlayer> kPlayerFields[] = {
    VELK_FIELD(CPlayer, std::int32_t, shotTimer, ShotPose),
    VELK_FIELD(CPlayer, std::int32_t, stunTimer, Stun),
    VELK_FIELD(CPlayer, std::int32_t, invincibleTimer, Invincible),
};

Range<std::int32_t> ShotOwner(const SContext& c, const CBullet&) {
    return c.shotOwner;
}
Range<std::int32_t> ShotPower(const SContext& c, const CBullet&) {
    return c.shotPower;
}
Range<std::int32_t> ShotPicture(const SContext& c, const CBullet&) {
    return {0, c.bulletPictures - 1};
}

constexpr SaveField<SContext, CBullet> kBulletFields[] = {
    VELK_FIELD(CBullet, std::int32_t, owner, ShotOwner),
    VELK_FIELD(CBullet, std::int32_t, power, ShotPower),
    VELK_FIELD(CBullet, std::int32_t, picture, ShotPicture),
};

Range<std::int32_t> ItemType(const SContext&, const CItem&) {
    return {0, kLastItemType};
}

constexpr SaveField<SContext, CItem> kItemFields[] = {
    VELK_FIELD(CItem, std::int32_t, type, ItemType),
};

#undef VELK_FIELD

const char* KindName(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Player:
        return "player";
    case ObjectKind::Enemy:
        return "enemy";
    case ObjectKind::Block:
        return "block";
    case ObjectKind::Bullet:
        return "bullet";
    case ObjectKind::Item:
        return "item";
    case ObjectKind::Effect:
        return "effect";
    }
    return "object";
}

// The most objects a state on `map` holds: the player, the map's blocks, an enemy for each
// placement and the item it may leave, the death effects, and the shots in flight. A shot dies
// once it is beyond the stage's edges and flies at least `slowestShot` px a frame, so it lives
// at most width / slowestShot + 1 frames; the player and each enemy fire at most once a frame.
std::uint64_t MostObjects(const CMapData& map, std::int32_t slowestShot) {
    const std::uint64_t blocks = map.blocks.size();
    const std::uint64_t enemies = map.edata.size();
    const std::uint64_t width = map.width > 0 ? static_cast<std::uint64_t>(map.width) : 0;
    const std::uint64_t shotLife = width / static_cast<std::uint64_t>(slowestShot) + 2;
    return 1 + blocks + 2 * enemies + kMostEffects + (enemies + 1) * shotLife;
}

// The warning sets, entry by entry in increasing order as a std::set holds them.
template <class T> bool After(const std::set<T>& set, const T& entry) {
    return set.empty() || *set.rbegin() < entry;
}

} // namespace

std::vector<unsigned char> CGameMain::SaveState(const GameState& state) const {
    ByteWriter w;
    for (const char c : kMagic) {
        w.Put(c);
    }
    w.Put(kVersion);
    w.Put(static_cast<std::uint32_t>(maps_.size()));
    w.Put(static_cast<std::uint32_t>(enemyKinds_.size()));

    savetable::WriteFields(w, kStateFields, state);
    for (const TrackClock& track : state.tracks) {
        savetable::WriteFields(w, kTrackFields, track);
    }
    savetable::WriteFields(w, kClockFields, state);
    w.Put(static_cast<std::uint32_t>(state.warnedExits.size()));
    for (const auto& exit : state.warnedExits) {
        w.Put(exit.first);
        w.Put(static_cast<std::uint64_t>(exit.second));
    }
    w.Put(static_cast<std::uint32_t>(state.warnedMaps.size()));
    for (const std::int32_t map : state.warnedMaps) {
        w.Put(map);
    }

    w.Put(static_cast<std::uint32_t>(state.objects.size()));
    for (const std::unique_ptr<CGMainObject>& object : state.objects) {
        w.Put(static_cast<std::int32_t>(object->kind));
        savetable::WriteFields(w, kCommonFields, *object);
        switch (object->kind) {
        case ObjectKind::Player:
            savetable::WriteFields(w, kPlayerFields, static_cast<const CPlayer&>(*object));
            break;
        case ObjectKind::Enemy:
            w.PutString(static_cast<const CEnemy&>(*object).name);
            break;
        case ObjectKind::Bullet:
            savetable::WriteFields(w, kBulletFields, static_cast<const CBullet&>(*object));
            break;
        case ObjectKind::Item:
            savetable::WriteFields(w, kItemFields, static_cast<const CItem&>(*object));
            break;
        case ObjectKind::Block:
        case ObjectKind::Effect:
            break;
        }
    }
    return w.out;
}

bool CGameMain::RestoreState(const std::vector<unsigned char>& bytes, GameState& state,
                             std::string& error) const {
    const auto refuse = [&error](const std::string& why) {
        error = "saved game state: " + why;
        return false;
    };
    const auto cut = [&refuse](const std::string& where) {
        return refuse("cut short in " + where);
    };
    // A failed ReadFields: the bytes ended, or a flag was neither 0 nor 1.
    const auto unread = [&refuse, &cut](const std::string& where, const std::string& why) {
        return why.empty() ? cut(where) : refuse(where + ": " + why);
    };

    ByteReader r(bytes);
    std::array<char, 4> magic{};
    if (!r.Get(magic)) {
        return refuse("too short for one (" + std::to_string(bytes.size()) + " bytes)");
    }
    if (std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) {
        return refuse("the magic is not VKST");
    }
    std::uint32_t version = 0;
    std::uint32_t mapCount = 0;
    std::uint32_t kindCount = 0;
    if (!r.Get(version)) {
        return cut("the header");
    }
    if (version != kVersion) {
        return refuse("version " + std::to_string(version) + ", this game reads version " +
                      std::to_string(kVersion));
    }
    if (!r.Get(mapCount) || !r.Get(kindCount)) {
        return cut("the header");
    }
    if (mapCount != maps_.size() || kindCount != enemyKinds_.size()) {
        return refuse("saved with other game data (" + std::to_string(mapCount) + " maps and " +
                      std::to_string(kindCount) + " enemy kinds, this game has " +
                      std::to_string(maps_.size()) + " and " + std::to_string(enemyKinds_.size()) +
                      ")");
    }
    if (maps_.empty()) {
        return refuse("the game has no maps loaded");
    }

    GameState s = NewState(0);
    s.objects.clear();
    s.events.Clear();
    s.warnedExits.clear();
    s.warnedMaps.clear();

    SContext c;
    c.maps = &maps_;
    c.lengths = &trackLengths_;
    c.state = &s;
    // The player keeps the 640 px wide view on the map it walks on; the view stays where it was
    // when the map changes, until the player's next move.
    for (const CMapData& map : maps_) {
        c.scroll.low = std::min(c.scroll.low, std::min(0, map.width - 640));
        c.scroll.high = std::max(c.scroll.high, std::max(0, map.width - 640));
    }
    const SBehaviour* behaviours = BehaviourTable();
    for (int b = 0; b < kBehaviourCount; ++b) {
        if (behaviours[b].shotTriggerCount > 0) {
            const SShot& shot = behaviours[b].shot;
            c.shotOwner = {std::min(c.shotOwner.low, shot.owner),
                           std::max(c.shotOwner.high, shot.owner)};
            c.shotPower = {std::min(c.shotPower.low, shot.power),
                           std::max(c.shotPower.high, shot.power)};
            c.slowestShot = std::min(c.slowestShot, std::max(1, shot.speed));
        }
    }
    c.bulletPictures = static_cast<std::int32_t>(art_.bullets.size());

    // The plain values, then their checks: a limit may depend on a value read after it (a track's
    // start on the clock).
    std::string why;
    if (!savetable::ReadFields(r, kStateFields, s, why)) {
        return unread("the state's values", why);
    }
    for (std::size_t t = 0; t < s.tracks.size(); ++t) {
        if (!savetable::ReadFields(r, kTrackFields, s.tracks[t], why)) {
            return unread("track " + std::to_string(t), why);
        }
    }
    if (!savetable::ReadFields(r, kClockFields, s, why)) {
        return unread("the state's values", why);
    }
    why = savetable::CheckFields(kStateFields, c, s);
    if (!why.empty()) {
        return refuse(why);
    }
    if (std::all_of(s.random.words.begin(), s.random.words.end(),
                    [](std::uint64_t word) { return word == 0; })) {
        return refuse("random.words are all 0, which the generator never reaches");
    }
    for (c.track = 0; c.track < s.tracks.size(); ++c.track) {
        why = savetable::CheckFields(kTrackFields, c, s.tracks[c.track]);
        if (!why.empty()) {
            return refuse("track " + std::to_string(c.track) + ": " + why);
        }
    }
    why = savetable::CheckFields(kClockFields, c, s);
    if (!why.empty()) {
        return refuse(why);
    }

    // The exits warned about as leading nowhere, and the maps shown (whose unknown enemy names
    // were named), each once and in increasing order.
    std::uint32_t count = 0;
    if (!r.Get(count)) {
        return cut("the warned exits");
    }
    if (count > 4 * maps_.size()) {
        return refuse("warned exits: " + std::to_string(count) + ", more than the maps' " +
                      std::to_string(4 * maps_.size()) + " exits");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t map = 0;
        std::uint64_t exit = 0;
        if (!r.Get(map) || !r.Get(exit)) {
            return cut("the warned exits");
        }
        const std::string where = "warned exit " + std::to_string(i) + " (map " +
                                  std::to_string(map) + ", exit " + std::to_string(exit) + "): ";
        if (map < 0 || static_cast<std::size_t>(map) >= maps_.size() || exit >= 4) {
            return refuse(where + "no exit of the game's maps");
        }
        const auto edge = static_cast<std::size_t>(exit);
        const std::vector<CMapData::SNextMap>& exits = maps_[static_cast<std::size_t>(map)].nextmap;
        if (edge < exits.size() && exits[edge].mapnum >= 0 &&
            static_cast<std::size_t>(exits[edge].mapnum) < maps_.size()) {
            return refuse(where + "the exit leads to a map, never warned about");
        }
        const std::pair<std::int32_t, std::size_t> entry{map, edge};
        if (!After(s.warnedExits, entry)) {
            return refuse(where + "not after the one before (each once, in increasing order)");
        }
        s.warnedExits.insert(s.warnedExits.end(), entry);
    }
    if (!r.Get(count)) {
        return cut("the warned maps");
    }
    if (count > maps_.size()) {
        return refuse("warned maps: " + std::to_string(count) + ", more than the " +
                      std::to_string(maps_.size()) + " maps");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t map = 0;
        if (!r.Get(map)) {
            return cut("the warned maps");
        }
        const std::string where =
            "warned map " + std::to_string(i) + " (" + std::to_string(map) + "): ";
        if (map < 0 || static_cast<std::size_t>(map) >= maps_.size()) {
            return refuse(where + "no map of the game");
        }
        if (!After(s.warnedMaps, map)) {
            return refuse(where + "not after the one before (each once, in increasing order)");
        }
        s.warnedMaps.insert(s.warnedMaps.end(), map);
    }

    // The objects: the player first, then the shown map's blocks as the map has them, and
    // whatever else play makes, no more of them than the map can hold.
    const CMapData& shown = maps_[static_cast<std::size_t>(s.mapNumber)];
    if (!r.Get(count)) {
        return cut("the object count");
    }
    const std::uint64_t most = MostObjects(shown, c.slowestShot);
    if (count == 0 || count > most) {
        return refuse(std::to_string(count) + " objects, map " + std::to_string(s.mapNumber) +
                      " holds 1 to " + std::to_string(most));
    }
    // The enemy names play can make: the table's, the behaviours' and those the maps place
    // (a name without a row is an invisible enemy with 0 hit points).
    std::vector<std::string_view> names;
    for (const CEnemyData& kind : enemyKinds_) {
        names.push_back(kind.name);
    }
    for (int b = 0; b < kBehaviourCount; ++b) {
        names.push_back(behaviours[b].name);
    }
    for (const CMapData& map : maps_) {
        for (const CMapData::SEdata& placement : map.edata) {
            names.push_back(placement.name);
        }
    }
    std::size_t longestName = 0;
    for (const std::string_view name : names) {
        longestName = std::max(longestName, name.size());
    }

    std::size_t blocks = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string where = "object " + std::to_string(i);
        std::int32_t code = 0;
        if (!r.Get(code)) {
            return cut(where);
        }
        if (code < static_cast<std::int32_t>(ObjectKind::Player) ||
            code > static_cast<std::int32_t>(ObjectKind::Effect)) {
            return refuse(where + ": kind " + std::to_string(code) + " is no kind of object");
        }
        const auto kind = static_cast<ObjectKind>(code);
        if (i == 0 && kind != ObjectKind::Player) {
            return refuse(where + " is a " + KindName(kind) + ", the player must come first");
        }
        if (i > 0 && kind == ObjectKind::Player) {
            return refuse(where + " is a second player");
        }
        where += std::string(" (") + KindName(kind);
        if (kind == ObjectKind::Block) {
            where += " " + std::to_string(blocks) + " of map " + std::to_string(s.mapNumber);
        }
        where += ")";

        // Each kind is read into a blank of its own, checked, then made as the game makes it from
        // what it takes from the data (a name, a type, a picture) and given the saved values.
        std::unique_ptr<CGMainObject> object;
        const CGMainObject* model = nullptr; // a block: the map's own, field for field
        SObjectLimits& limits = c.object;
        limits = SObjectLimits{};
        const Range<float> anyBox{0.0f, kMaxBoxPixels};
        switch (kind) {
        case ObjectKind::Player: {
            auto player = std::make_unique<CPlayer>(playerSprite_);
            if (!savetable::ReadFields(r, kCommonFields, *player, why) ||
                !savetable::ReadFields(r, kPlayerFields, *player, why)) {
                return unread(where, why);
            }
            limits.hp = {kLowestHp, CPlayer::kMaxHp};
            limits.width = {assets::kPlayerWidth, assets::kPlayerWidth};
            limits.height = {assets::kPlayerHeight, assets::kPlayerHeight};
            limits.lastFrame = assets::kPlayerSheet.cells - 1;
            object = std::move(player);
            break;
        }
        case ObjectKind::Enemy: {
            CGMainObject saved;
            std::string name;
            bool tooLong = false;
            if (!savetable::ReadFields(r, kCommonFields, saved, why)) {
                return unread(where, why);
            }
            if (!r.GetString(name, longestName, tooLong)) {
                return tooLong ? refuse(where + ": a name longer than any the game knows")
                               : cut(where);
            }
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                return refuse(where + ": \"" + name +
                              "\" is no enemy of the table, the behaviours or the maps");
            }
            auto enemy = std::make_unique<CEnemy>(0.0f, 0.0f, name, &enemyKinds_);
            limits.hp = {kLowestHp, enemy->fullHp};
            limits.width = {enemy->width, enemy->width};
            limits.height = {enemy->height, enemy->height};
            limits.lastFrame = assets::kEnemySheet.cells - 1;
            savetable::CopyFields(kCommonFields, saved, *enemy);
            object = std::move(enemy);
            break;
        }
        case ObjectKind::Block: {
            auto block = std::make_unique<CBlock>(0.0f, 0.0f, 0.0f, 0.0f);
            if (!savetable::ReadFields(r, kCommonFields, *block, why)) {
                return unread(where, why);
            }
            if (blocks >= shown.blocks.size()) {
                return refuse(where + ": the map has " + std::to_string(shown.blocks.size()) +
                              " blocks");
            }
            model = shown.blocks[blocks].get();
            ++blocks;
            object = std::move(block);
            break;
        }
        case ObjectKind::Bullet: {
            auto bullet = std::make_unique<CBullet>();
            if (!savetable::ReadFields(r, kCommonFields, *bullet, why) ||
                !savetable::ReadFields(r, kBulletFields, *bullet, why)) {
                return unread(where, why);
            }
            limits.width = limits.height = anyBox;
            object = std::move(bullet);
            break;
        }
        case ObjectKind::Item: {
            auto item = std::make_unique<CItem>(s, 0.0f, 0.0f, 0.0f, 0.0f, 0);
            if (!savetable::ReadFields(r, kCommonFields, *item, why) ||
                !savetable::ReadFields(r, kItemFields, *item, why)) {
                return unread(where, why);
            }
            limits.width = limits.height = anyBox;
            object = std::move(item);
            break;
        }
        case ObjectKind::Effect: {
            auto effect = std::make_unique<CEffect>();
            if (!savetable::ReadFields(r, kCommonFields, *effect, why)) {
                return unread(where, why);
            }
            limits.width = limits.height = anyBox;
            limits.lastFrame = assets::kDeathEffectSheet.cells - 1;
            object = std::move(effect);
            break;
        }
        }
        why = savetable::CheckFields(kCommonFields, c, *object, model);
        if (why.empty()) {
            switch (kind) {
            case ObjectKind::Player:
                why = savetable::CheckFields(kPlayerFields, c, static_cast<CPlayer&>(*object));
                break;
            case ObjectKind::Bullet: {
                auto& bullet = static_cast<CBullet&>(*object);
                why = savetable::CheckFields(kBulletFields, c, bullet);
                if (why.empty()) {
                    bullet.sprite = art_.bullets[static_cast<std::size_t>(bullet.picture)];
                }
                break;
            }
            case ObjectKind::Item: {
                const auto& saved = static_cast<const CItem&>(*object);
                why = savetable::CheckFields(kItemFields, c, saved);
                if (why.empty()) {
                    auto item = std::make_unique<CItem>(s, 0.0f, 0.0f, 0.0f, 0.0f, saved.type);
                    savetable::CopyFields(kCommonFields, saved, *item);
                    object = std::move(item);
                }
                break;
            }
            case ObjectKind::Enemy:
            case ObjectKind::Block:
            case ObjectKind::Effect:
                break;
            }
        }
        if (!why.empty()) {
            return refuse(where + ": " + why);
        }
        s.Add(std::move(object));
    }
    if (blocks != shown.blocks.size()) {
        return refuse(std::to_string(blocks) + " of map " + std::to_string(s.mapNumber) + "'s " +
                      std::to_string(shown.blocks.size()) + " blocks");
    }
    if (r.Left() != 0) {
        return refuse(std::to_string(r.Left()) + " bytes after the last object");
    }
    state = std::move(s);
    return true;
}
