// A game state as bytes and back. The bytes hold every value of the state in a fixed order, in the
// machine's own byte order: they are for this build of the game on this machine (save slots,
// rewinding, a ghost), not a file format to exchange. Objects are written by kind with their
// fields; what an object takes from the game's data (an enemy's table row and behaviour, every
// picture) is looked up again when it is read back.
//
// Practice loads states from bytes, so the bytes are taken for what they are: every field is
// checked against what the game's data and rules allow (the checker below gives the limit each
// row of the field tables names), so that a restored state is one the game could have reached,
// costs a frame what such a state costs, and saves back to exactly the bytes it came from.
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
#include "scene/ObjectFields.h"
#include "scene/SaveTable.h"
#include "stage/Block.h"
#include "stage/StageReaders.h"

namespace {

using savetable::ByteReader;
using savetable::ByteWriter;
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
// Each limit the field tables name (objects/GameState.h, scene/ObjectFields.h) is a member here.
struct SChecker {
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
    // The enemy names play can make: the table's, the behaviours' and those the maps place (a
    // name without a row is an invisible enemy with 0 hit points).
    std::vector<std::string_view> names;
    std::size_t longestName = 0;

    template <class Owner> Range<bool> Flag(const Owner&) const { return {false, true}; }
    template <class Owner> Range<std::int32_t> FrameCount(const Owner&) const {
        return {0, kMaxFrames};
    }

    // ---- The state's own values ----------------------------------------------------------------
    Range<GamePhase> Phase(const GameState&) const {
        return {GamePhase::Title, GamePhase::VictoryPause};
    }
    Range<std::int32_t> MapNumber(const GameState&) const {
        return {0, static_cast<std::int32_t>(maps->size()) - 1};
    }
    // The shown map's width (mapNumber comes first, so it is known to be a map by now).
    Range<std::int32_t> ShownMapWidth(const GameState& s) const {
        const std::int32_t width = (*maps)[static_cast<std::size_t>(s.mapNumber)].width;
        return {width, width};
    }
    // -1 once the time has run out; a time bonus adds to it.
    Range<std::int32_t> TimeLeft(const GameState&) const { return {-1, kMaxFrames}; }
    Range<std::int32_t> Scroll(const GameState&) const { return scroll; }
    Range<std::uint64_t> AnyWord(const GameState&) const {
        return {0, std::numeric_limits<std::uint64_t>::max()};
    }
    Range<std::uint64_t> Clock(const GameState&) const { return {0, kMaxClock}; }

    // A track's length is the loaded track's; a track that did not load is never started.
    const TrackClock& Length() const { return (*lengths)[track]; }
    Range<bool> TrackLoaded(const TrackClock&) const { return {Length().loaded, Length().loaded}; }
    Range<std::uint32_t> TrackRate(const TrackClock&) const {
        return {Length().rate, Length().rate};
    }
    Range<std::uint64_t> TrackSamples(const TrackClock&) const {
        return {Length().samples, Length().samples};
    }
    Range<bool> TrackFlag(const TrackClock&) const { return {false, Length().loaded}; }
    // Started at the clock of its frame, so never after the clock.
    Range<std::uint64_t> TrackStart(const TrackClock&) const {
        return {0, Length().loaded ? state->clock : 0};
    }

    // ---- Objects -------------------------------------------------------------------------------
    Range<float> Position(const CGMainObject&) const { return {-kMaxReach, kMaxReach}; }
    Range<float> Speed(const CGMainObject&) const { return {-kMaxSpeed, kMaxSpeed}; }
    Range<std::int32_t> HitPoints(const CGMainObject&) const { return object.hp; }
    Range<float> Width(const CGMainObject&) const { return object.width; }
    Range<float> Height(const CGMainObject&) const { return object.height; }
    Range<std::int32_t> Direction(const CGMainObject&) const { return {0, 1}; } // left, right
    Range<std::int32_t> Frame(const CGMainObject&) const { return {0, object.lastFrame}; }
    Range<std::int32_t> ShotPose(const CPlayer&) const { return {0, CPlayer::kShotPoseFrames}; }
    Range<std::int32_t> Stun(const CPlayer&) const { return {0, CPlayer::kStunFrames}; }
    Range<std::int32_t> Invincible(const CPlayer&) const { return {0, CPlayer::kInvincibleFrames}; }
    savetable::SNames EnemyName(const CEnemy&) const {
        return {&names, longestName, "no enemy of the table, the behaviours or the maps"};
    }
    Range<std::int32_t> ShotOwner(const CBullet&) const { return shotOwner; }
    Range<std::int32_t> ShotPower(const CBullet&) const { return shotPower; }
    Range<std::int32_t> ShotPicture(const CBullet&) const { return {0, bulletPictures - 1}; }
    Range<std::int32_t> ItemType(const CItem&) const { return {0, kLastItemType}; }
};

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

// The game's data a saved state is read against.
struct SGameData {
    const std::vector<CMapData>& maps;
    const EnemyDataTable& kinds;
    const std::array<TrackClock, kTrackCount>& lengths;
    const GameArt& art;
    const CSprite* playerSprite;
};

// The limits that depend on the data alone.
SChecker MakeChecker(const SGameData& data, const GameState& state) {
    SChecker c;
    c.maps = &data.maps;
    c.lengths = &data.lengths;
    c.state = &state;
    // The player keeps the 640 px wide view on the map it walks on; the view stays where it was
    // when the map changes, until the player's next move.
    for (const CMapData& map : data.maps) {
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
    c.bulletPictures = static_cast<std::int32_t>(data.art.bullets.size());
    for (const CEnemyData& kind : data.kinds) {
        c.names.push_back(kind.name);
    }
    for (int b = 0; b < kBehaviourCount; ++b) {
        c.names.push_back(behaviours[b].name);
    }
    for (const CMapData& map : data.maps) {
        for (const CMapData::SEdata& placement : map.edata) {
            c.names.push_back(placement.name);
        }
    }
    for (const std::string_view name : c.names) {
        c.longestName = std::max(c.longestName, name.size());
    }
    return c;
}

// A blank object of `kind` as the game makes it, for the saved values to be read into.
std::unique_ptr<CGMainObject> Blank(ObjectKind kind, const SGameData& data, const GameState& s) {
    switch (kind) {
    case ObjectKind::Player:
        return std::make_unique<CPlayer>(data.playerSprite);
    case ObjectKind::Enemy:
        return std::make_unique<CEnemy>(0.0f, 0.0f, std::string(), nullptr);
    case ObjectKind::Block:
        return std::make_unique<CBlock>(0.0f, 0.0f, 0.0f, 0.0f);
    case ObjectKind::Bullet:
        return std::make_unique<CBullet>();
    case ObjectKind::Item:
        return std::make_unique<CItem>(s, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    case ObjectKind::Effect:
        return std::make_unique<CEffect>();
    }
    return nullptr;
}

// What an object of `kind` may hold, `object` being one as the game makes it from the data (an
// enemy's box and hit points are its table row's).
SObjectLimits LimitsOf(ObjectKind kind, const CGMainObject& object) {
    SObjectLimits limits;
    const Range<float> anyBox{0.0f, kMaxBoxPixels};
    switch (kind) {
    case ObjectKind::Player:
        limits.hp = {kLowestHp, CPlayer::kMaxHp};
        limits.width = {assets::kPlayerWidth, assets::kPlayerWidth};
        limits.height = {assets::kPlayerHeight, assets::kPlayerHeight};
        limits.lastFrame = assets::kPlayerSheet.cells - 1;
        break;
    case ObjectKind::Enemy:
        limits.hp = {kLowestHp, static_cast<const CEnemy&>(object).fullHp};
        limits.width = {object.width, object.width};
        limits.height = {object.height, object.height};
        limits.lastFrame = assets::kEnemySheet.cells - 1;
        break;
    case ObjectKind::Block: // the map's own block, field for field
        break;
    case ObjectKind::Bullet:
    case ObjectKind::Item:
        limits.width = limits.height = anyBox;
        break;
    case ObjectKind::Effect:
        limits.width = limits.height = anyBox;
        limits.lastFrame = assets::kDeathEffectSheet.cells - 1;
        break;
    }
    return limits;
}

// Reads one saved state into `s` part by part, each false at the first thing that is not what
// play can reach (Error says what).
class CStateReader {
  public:
    CStateReader(const std::vector<unsigned char>& bytes, const SGameData& data, GameState& s)
        : r_(bytes), data_(data), s_(s), c_(MakeChecker(data, s)) {}

    bool Header();
    bool Values();
    bool WarnedExits();
    bool WarnedMaps();
    bool Objects();
    const std::string& Error() const { return error_; }

  private:
    bool Refuse(const std::string& why) {
        error_ = "saved game state: " + why;
        return false;
    }
    bool Cut(const std::string& where) { return Refuse("cut short in " + where); }
    // A failed ReadFields: the bytes ended, or a value could not be one.
    bool Unread(const std::string& where) {
        return why_.empty() ? Cut(where) : Refuse(where + ": " + why_);
    }
    bool Object(std::uint32_t index);
    // Reads the fields of an object of `kind` (the blank made for it) and puts it in the form the
    // game makes it in; null when refused.
    std::unique_ptr<CGMainObject> ReadObject(ObjectKind kind, const std::string& where);

    ByteReader r_;
    const SGameData data_; // references to the game's own
    GameState& s_;
    SChecker c_;
    std::string why_;
    std::string error_;
    std::size_t blocks_ = 0; // of the shown map, read so far
};

bool CStateReader::Header() {
    std::array<char, 4> magic{};
    const std::size_t size = r_.Left();
    if (!r_.Get(magic)) {
        return Refuse("too short for one (" + std::to_string(size) + " bytes)");
    }
    if (std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) {
        return Refuse("the magic is not VKST");
    }
    std::uint32_t version = 0;
    std::uint32_t mapCount = 0;
    std::uint32_t kindCount = 0;
    if (!r_.Get(version)) {
        return Cut("the header");
    }
    if (version != kVersion) {
        return Refuse("version " + std::to_string(version) + ", this game reads version " +
                      std::to_string(kVersion));
    }
    if (!r_.Get(mapCount) || !r_.Get(kindCount)) {
        return Cut("the header");
    }
    const std::size_t maps = data_.maps.size();
    const std::size_t kinds = data_.kinds.size();
    if (mapCount != maps || kindCount != kinds) {
        return Refuse("saved with other game data (" + std::to_string(mapCount) + " maps and " +
                      std::to_string(kindCount) + " enemy kinds, this game has " +
                      std::to_string(maps) + " and " + std::to_string(kinds) + ")");
    }
    if (maps == 0) {
        return Refuse("the game has no maps loaded");
    }
    return true;
}

// The plain values, then their checks: a limit may depend on a value read after it (a track's
// start on the clock).
bool CStateReader::Values() {
    if (!savetable::ReadFields(r_, kStateFields, c_, s_, why_)) {
        return Unread("the state's values");
    }
    for (std::size_t t = 0; t < s_.tracks.size(); ++t) {
        if (!savetable::ReadFields(r_, kTrackFields, c_, s_.tracks[t], why_)) {
            return Unread("track " + std::to_string(t));
        }
    }
    if (!savetable::ReadFields(r_, kClockFields, c_, s_, why_)) {
        return Unread("the state's values");
    }
    std::string why = savetable::CheckFields(kStateFields, c_, s_);
    if (!why.empty()) {
        return Refuse(why);
    }
    if (std::all_of(s_.random.words.begin(), s_.random.words.end(),
                    [](std::uint64_t word) { return word == 0; })) {
        return Refuse("random.words are all 0, which the generator never reaches");
    }
    for (c_.track = 0; c_.track < s_.tracks.size(); ++c_.track) {
        why = savetable::CheckFields(kTrackFields, c_, s_.tracks[c_.track]);
        if (!why.empty()) {
            return Refuse("track " + std::to_string(c_.track) + ": " + why);
        }
    }
    why = savetable::CheckFields(kClockFields, c_, s_);
    return why.empty() || Refuse(why);
}

// The exits warned about as leading nowhere, each once and in increasing order.
bool CStateReader::WarnedExits() {
    const std::vector<CMapData>& maps = data_.maps;
    std::uint32_t count = 0;
    if (!r_.Get(count)) {
        return Cut("the warned exits");
    }
    if (count > 4 * maps.size()) {
        return Refuse("warned exits: " + std::to_string(count) + ", more than the maps' " +
                      std::to_string(4 * maps.size()) + " exits");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t map = 0;
        std::uint64_t exit = 0;
        if (!r_.Get(map) || !r_.Get(exit)) {
            return Cut("the warned exits");
        }
        const std::string where = "warned exit " + std::to_string(i) + " (map " +
                                  std::to_string(map) + ", exit " + std::to_string(exit) + "): ";
        if (map < 0 || static_cast<std::size_t>(map) >= maps.size() || exit >= 4) {
            return Refuse(where + "no exit of the game's maps");
        }
        const auto edge = static_cast<std::size_t>(exit);
        const std::vector<CMapData::SNextMap>& exits = maps[static_cast<std::size_t>(map)].nextmap;
        if (edge < exits.size() && exits[edge].mapnum >= 0 &&
            static_cast<std::size_t>(exits[edge].mapnum) < maps.size()) {
            return Refuse(where + "the exit leads to a map, never warned about");
        }
        const std::pair<std::int32_t, std::size_t> entry{map, edge};
        if (!After(s_.warnedExits, entry)) {
            return Refuse(where + "not after the one before (each once, in increasing order)");
        }
        s_.warnedExits.insert(s_.warnedExits.end(), entry);
    }
    return true;
}

// The maps shown (whose unknown enemy names were named), each once and in increasing order.
bool CStateReader::WarnedMaps() {
    const std::size_t maps = data_.maps.size();
    std::uint32_t count = 0;
    if (!r_.Get(count)) {
        return Cut("the warned maps");
    }
    if (count > maps) {
        return Refuse("warned maps: " + std::to_string(count) + ", more than the " +
                      std::to_string(maps) + " maps");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t map = 0;
        if (!r_.Get(map)) {
            return Cut("the warned maps");
        }
        const std::string where =
            "warned map " + std::to_string(i) + " (" + std::to_string(map) + "): ";
        if (map < 0 || static_cast<std::size_t>(map) >= maps) {
            return Refuse(where + "no map of the game");
        }
        if (!After(s_.warnedMaps, map)) {
            return Refuse(where + "not after the one before (each once, in increasing order)");
        }
        s_.warnedMaps.insert(s_.warnedMaps.end(), map);
    }
    return true;
}

// The objects: the player first, then the shown map's blocks as the map has them, and whatever
// else play makes, no more of them than the map can hold.
bool CStateReader::Objects() {
    const CMapData& shown = data_.maps[static_cast<std::size_t>(s_.mapNumber)];
    std::uint32_t count = 0;
    if (!r_.Get(count)) {
        return Cut("the object count");
    }
    const std::uint64_t most = MostObjects(shown, c_.slowestShot);
    if (count == 0 || count > most) {
        return Refuse(std::to_string(count) + " objects, map " + std::to_string(s_.mapNumber) +
                      " holds 1 to " + std::to_string(most));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!Object(i)) {
            return false;
        }
    }
    if (blocks_ != shown.blocks.size()) {
        return Refuse(std::to_string(blocks_) + " of map " + std::to_string(s_.mapNumber) + "'s " +
                      std::to_string(shown.blocks.size()) + " blocks");
    }
    if (r_.Left() != 0) {
        return Refuse(std::to_string(r_.Left()) + " bytes after the last object");
    }
    return true;
}

bool CStateReader::Object(std::uint32_t index) {
    std::string where = "object " + std::to_string(index);
    std::int32_t code = 0;
    if (!r_.Get(code)) {
        return Cut(where);
    }
    if (code < static_cast<std::int32_t>(ObjectKind::Player) ||
        code > static_cast<std::int32_t>(ObjectKind::Effect)) {
        return Refuse(where + ": kind " + std::to_string(code) + " is no kind of object");
    }
    const auto kind = static_cast<ObjectKind>(code);
    if (index == 0 && kind != ObjectKind::Player) {
        return Refuse(where + " is a " + KindName(kind) + ", the player must come first");
    }
    if (index > 0 && kind == ObjectKind::Player) {
        return Refuse(where + " is a second player");
    }
    where += std::string(" (") + KindName(kind);
    if (kind == ObjectKind::Block) {
        where += " " + std::to_string(blocks_) + " of map " + std::to_string(s_.mapNumber);
    }
    where += ")";
    std::unique_ptr<CGMainObject> object = ReadObject(kind, where);
    if (object == nullptr) {
        return false;
    }
    s_.Add(std::move(object));
    return true;
}

// The fields of the object's own kind, read or checked.
bool ReadKindFields(ByteReader& r, const SChecker& c, CGMainObject& object, std::string& why) {
    bool read = true;
    ForEachKindTable([&](ObjectKind kind, auto cls, const auto& table) {
        using Class = typename decltype(cls)::Type;
        if (object.kind == kind) {
            read = savetable::ReadFields(r, table, c, static_cast<Class&>(object), why);
        }
    });
    return read;
}
std::string CheckKindFields(const SChecker& c, const CGMainObject& object) {
    std::string why;
    ForEachKindTable([&](ObjectKind kind, auto cls, const auto& table) {
        using Class = typename decltype(cls)::Type;
        if (object.kind == kind) {
            why = savetable::CheckFields(table, c, static_cast<const Class&>(object));
        }
    });
    return why;
}

std::unique_ptr<CGMainObject> CStateReader::ReadObject(ObjectKind kind, const std::string& where) {
    std::unique_ptr<CGMainObject> object = Blank(kind, data_, s_);
    if (!savetable::ReadFields(r_, kCommonFields, c_, *object, why_) ||
        !ReadKindFields(r_, c_, *object, why_)) {
        Unread(where);
        return nullptr;
    }
    std::string why;
    if (kind == ObjectKind::Enemy) {
        // Known by its name, then made again from it: its table row, behaviour and picture.
        why = CheckKindFields(c_, *object);
        auto enemy = std::make_unique<CEnemy>(0.0f, 0.0f, static_cast<const CEnemy&>(*object).name,
                                              &data_.kinds);
        c_.object = LimitsOf(kind, *enemy); // its row's box and hit points, not the saved ones
        fields::Copy(kCommonFields, *object, *enemy);
        object = std::move(enemy);
    } else {
        c_.object = LimitsOf(kind, *object);
    }
    const CGMainObject* model = nullptr; // a block: the map's own, field for field
    if (kind == ObjectKind::Block) {
        const auto& blocks = data_.maps[static_cast<std::size_t>(s_.mapNumber)].blocks;
        if (blocks_ >= blocks.size()) {
            why = "the map has " + std::to_string(blocks.size()) + " blocks";
        } else {
            model = blocks[blocks_++].get();
        }
    }
    if (why.empty()) {
        why = savetable::CheckFields(kCommonFields, c_, *object, model);
    }
    if (why.empty()) {
        why = CheckKindFields(c_, *object);
    }
    if (!why.empty()) {
        Refuse(where + ": " + why);
        return nullptr;
    }
    if (kind == ObjectKind::Bullet) {
        auto& bullet = static_cast<CBullet&>(*object);
        bullet.sprite = data_.art.bullets[static_cast<std::size_t>(bullet.picture)];
    }
    if (kind == ObjectKind::Item) {
        // Made again with its type, which picks its picture.
        const auto& saved = static_cast<const CItem&>(*object);
        auto item = std::make_unique<CItem>(s_, 0.0f, 0.0f, 0.0f, 0.0f, saved.type);
        fields::Copy(kCommonFields, saved, *item);
        object = std::move(item);
    }
    return object;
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
        ForEachKindTable([&](ObjectKind kind, auto cls, const auto& table) {
            if (object->kind == kind) {
                using Class = typename decltype(cls)::Type;
                savetable::WriteFields(w, table, static_cast<const Class&>(*object));
            }
        });
    }
    return w.out;
}

bool CGameMain::RestoreState(const std::vector<unsigned char>& bytes, GameState& state,
                             std::string& error) const {
    GameState s = NewState(0);
    s.objects.clear();
    s.events.Clear();
    s.warnedExits.clear();
    s.warnedMaps.clear();
    CStateReader reader(bytes, {maps_, enemyKinds_, trackLengths_, art_, playerSprite_}, s);
    if (!reader.Header() || !reader.Values() || !reader.WarnedExits() || !reader.WarnedMaps() ||
        !reader.Objects()) {
        error = reader.Error();
        return false;
    }
    state = std::move(s);
    return true;
}
