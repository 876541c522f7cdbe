// A game state as bytes and back. The bytes hold every value of the state in a fixed order, in the
// machine's own byte order: they are for this build of the game on this machine (save slots,
// rewinding, a ghost), not a file format to exchange. Objects are written by kind with their
// fields; what an object takes from the game's data (an enemy's table row and behaviour, every
// picture) is looked up again when it is read back.
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "enemies/Enemy.h"
#include "objects/Bullet.h"
#include "objects/Effect.h"
#include "objects/Item.h"
#include "objects/Player.h"
#include "scene/GameMain.h"
#include "stage/Block.h"

namespace {

constexpr char kMagic[4] = {'V', 'K', 'S', 'T'};
constexpr std::uint32_t kVersion = 1;
// Far more than any map can hold (a frame's cost caps them well below), so that a broken count
// is refused before anything is allocated for it.
constexpr std::uint32_t kMaxObjects = 1u << 20;
constexpr std::uint32_t kMaxName = 1u << 16;

class Writer {
  public:
    template <class T> void Put(T value) {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        out.insert(out.end(), bytes, bytes + sizeof value);
    }
    void PutBool(bool value) { Put<std::uint8_t>(value ? 1 : 0); }
    void PutString(const std::string& text) {
        Put(static_cast<std::uint32_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    }
    std::vector<unsigned char> out;
};

class Reader {
  public:
    explicit Reader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    template <class T> bool Get(T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        if (bytes_.size() - at_ < sizeof value) {
            return false;
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool GetBool(bool& value) {
        std::uint8_t byte = 0;
        if (!Get(byte) || byte > 1) {
            return false;
        }
        value = byte == 1;
        return true;
    }
    bool GetString(std::string& text) {
        std::uint32_t size = 0;
        if (!Get(size) || size > kMaxName || bytes_.size() - at_ < size) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    const std::vector<unsigned char>& bytes_;
    std::size_t at_ = 0;
};

void PutCommon(Writer& w, const CGMainObject& o) {
    w.Put(o.x);
    w.Put(o.y);
    w.Put(o.vx);
    w.Put(o.vy);
    w.PutBool(o.alive);
    w.Put(o.hp);
    w.Put(o.left);
    w.Put(o.top);
    w.Put(o.width);
    w.Put(o.height);
    w.Put(o.direction);
    w.Put(o.frame);
    w.PutBool(o.inAir);
    w.Put(o.counter);
}

bool GetCommon(Reader& r, CGMainObject& o) {
    return r.Get(o.x) && r.Get(o.y) && r.Get(o.vx) && r.Get(o.vy) && r.GetBool(o.alive) &&
           r.Get(o.hp) && r.Get(o.left) && r.Get(o.top) && r.Get(o.width) && r.Get(o.height) &&
           r.Get(o.direction) && r.Get(o.frame) && r.GetBool(o.inAir) && r.Get(o.counter);
}

// The fields PutCommon writes, and nothing else (an object's picture and kind stay its own).
void CopyCommon(const CGMainObject& from, CGMainObject& to) {
    to.x = from.x;
    to.y = from.y;
    to.vx = from.vx;
    to.vy = from.vy;
    to.alive = from.alive;
    to.hp = from.hp;
    to.left = from.left;
    to.top = from.top;
    to.width = from.width;
    to.height = from.height;
    to.direction = from.direction;
    to.frame = from.frame;
    to.inAir = from.inAir;
    to.counter = from.counter;
}

} // namespace

std::vector<unsigned char> CGameMain::SaveState(const GameState& state) const {
    Writer w;
    for (const char c : kMagic) {
        w.Put(c);
    }
    w.Put(kVersion);
    w.Put(static_cast<std::uint32_t>(maps_.size()));
    w.Put(static_cast<std::uint32_t>(enemyKinds_.size()));

    w.Put(state.phase);
    w.Put(state.phaseFrames);
    w.Put(state.mapNumber);
    w.Put(state.mapWidth);
    w.Put(state.timeCount);
    w.Put(state.scrollX);
    w.Put(state.stageWidth);
    for (const auto* counts : {&state.input.keys, &state.input.pad, &state.input.counts}) {
        for (const std::int32_t count : *counts) {
            w.Put(count);
        }
    }
    for (const std::uint64_t word : state.random.words) {
        w.Put(word);
    }
    for (const TrackClock& track : state.tracks) {
        w.PutBool(track.loaded);
        w.Put(track.rate);
        w.Put(track.samples);
        w.PutBool(track.started);
        w.PutBool(track.looped);
        w.Put(track.startFrame);
    }
    w.Put(state.clock);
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
        PutCommon(w, *object);
        switch (object->kind) {
        case ObjectKind::Player: {
            const auto& player = static_cast<const CPlayer&>(*object);
            w.Put(player.shotTimer);
            w.Put(player.stunTimer);
            w.Put(player.invincibleTimer);
            break;
        }
        case ObjectKind::Enemy:
            w.PutString(static_cast<const CEnemy&>(*object).name);
            break;
        case ObjectKind::Bullet: {
            const auto& bullet = static_cast<const CBullet&>(*object);
            w.Put(bullet.owner);
            w.Put(bullet.power);
            w.Put(bullet.picture);
            break;
        }
        case ObjectKind::Item:
            w.Put(static_cast<const CItem&>(*object).type);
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
    Reader r(bytes);
    char magic[4] = {};
    std::uint32_t version = 0;
    std::uint32_t mapCount = 0;
    std::uint32_t kindCount = 0;
    for (char& c : magic) {
        if (!r.Get(c)) {
            error = "not a saved game state (too short)";
            return false;
        }
    }
    if (std::memcmp(magic, kMagic, sizeof magic) != 0 || !r.Get(version) || version != kVersion) {
        error = "not a saved game state of this version";
        return false;
    }
    if (!r.Get(mapCount) || !r.Get(kindCount) || mapCount != maps_.size() ||
        kindCount != enemyKinds_.size()) {
        error = "the state was saved with other game data";
        return false;
    }

    GameState s = NewState(0);
    s.objects.clear();
    s.events.Clear();
    s.warnedMaps.clear();
    bool ok = r.Get(s.phase) && r.Get(s.phaseFrames) && r.Get(s.mapNumber) && r.Get(s.mapWidth) &&
              r.Get(s.timeCount) && r.Get(s.scrollX) && r.Get(s.stageWidth);
    for (auto* counts : {&s.input.keys, &s.input.pad, &s.input.counts}) {
        for (std::int32_t& count : *counts) {
            ok = ok && r.Get(count);
        }
    }
    for (std::uint64_t& word : s.random.words) {
        ok = ok && r.Get(word);
    }
    for (TrackClock& track : s.tracks) {
        ok = ok && r.GetBool(track.loaded) && r.Get(track.rate) && r.Get(track.samples) &&
             r.GetBool(track.started) && r.GetBool(track.looped) && r.Get(track.startFrame);
    }
    ok = ok && r.Get(s.clock);
    std::uint32_t count = 0;
    ok = ok && r.Get(count) && count <= kMaxObjects;
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        std::int32_t map = 0;
        std::uint64_t exit = 0;
        ok = r.Get(map) && r.Get(exit);
        s.warnedExits.insert({map, static_cast<std::size_t>(exit)});
    }
    ok = ok && r.Get(count) && count <= kMaxObjects;
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        std::int32_t map = 0;
        ok = r.Get(map);
        s.warnedMaps.insert(map);
    }
    ok = ok && r.Get(count) && count <= kMaxObjects;
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        std::int32_t kind = 0;
        ok = r.Get(kind);
        std::unique_ptr<CGMainObject> object;
        switch (static_cast<ObjectKind>(kind)) {
        case ObjectKind::Player: {
            auto player = std::make_unique<CPlayer>(playerSprite_);
            ok = ok && GetCommon(r, *player) && r.Get(player->shotTimer) &&
                 r.Get(player->stunTimer) && r.Get(player->invincibleTimer);
            object = std::move(player);
            break;
        }
        case ObjectKind::Enemy: {
            CGMainObject common;
            std::string name;
            ok = ok && GetCommon(r, common) && r.GetString(name);
            auto enemy = std::make_unique<CEnemy>(0.0f, 0.0f, name, &enemyKinds_);
            CopyCommon(common, *enemy);
            object = std::move(enemy);
            break;
        }
        case ObjectKind::Block: {
            auto block = std::make_unique<CBlock>(0.0f, 0.0f, 0.0f, 0.0f);
            ok = ok && GetCommon(r, *block);
            object = std::move(block);
            break;
        }
        case ObjectKind::Bullet: {
            auto bullet = std::make_unique<CBullet>();
            ok = ok && GetCommon(r, *bullet) && r.Get(bullet->owner) && r.Get(bullet->power) &&
                 r.Get(bullet->picture);
            const auto picture = static_cast<std::size_t>(bullet->picture);
            bullet->sprite = picture < art_.bullets.size() ? art_.bullets[picture] : nullptr;
            object = std::move(bullet);
            break;
        }
        case ObjectKind::Item: {
            CGMainObject common;
            std::int32_t type = 0;
            ok = ok && GetCommon(r, common) && r.Get(type);
            auto item = std::make_unique<CItem>(s, 0.0f, 0.0f, 0.0f, 0.0f, type);
            CopyCommon(common, *item);
            object = std::move(item);
            break;
        }
        case ObjectKind::Effect: {
            auto effect = std::make_unique<CEffect>();
            ok = ok && GetCommon(r, *effect);
            object = std::move(effect);
            break;
        }
        default:
            ok = false;
            break;
        }
        if (ok) {
            s.Add(std::move(object));
        }
    }
    if (!ok || !r.AtEnd()) {
        error = "the saved game state is cut short or broken";
        return false;
    }
    if (s.objects.empty() || s.objects.front()->kind != ObjectKind::Player) {
        error = "the saved game state has no player";
        return false;
    }
    state = std::move(s);
    return true;
}
