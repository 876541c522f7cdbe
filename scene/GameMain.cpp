#include "scene/GameMain.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include "enemies/Enemy.h"
#include "input/Input.h"
#include "objects/Arithmetic.h"
#include "objects/AssetCatalogue.h"
#include "objects/Effect.h"
#include "objects/Player.h"
#include "objects/Sprite.h"
#include "platform/Platform.h"
#include "stage/Block.h"
#include "stage/FrameCost.h"
#include "stage/StageReaders.h"

namespace {

constexpr std::int32_t kLogoFrames = 120;
constexpr std::int32_t kPlayTime = 14450;
constexpr std::int32_t kHurryUpTime = 960;
constexpr std::int32_t kPauseFrames = 60;

using assets::kEndingMusic;
using assets::kHurryUpMusic;
using assets::kStageMusic;
using assets::kTitleMusic;

// Tiles to pixels as a 32-bit product that wraps instead of overflowing.
std::int32_t TilesToPixels(std::int32_t tiles) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(tiles) *
                                     static_cast<std::uint32_t>(assets::kTileSize));
}

// A picture of the catalogue as a sprite: cut into its cells, or whole. Without its images, the
// sprite has the same cells, none of them with a picture (as when the file is missing).
std::unique_ptr<CSprite> MakeSprite(const std::string& path, const assets::SPicture& picture,
                                    bool withImages) {
    if (!withImages) {
        return std::make_unique<CSprite>("none", picture.cells == 0 ? 1 : picture.cells, 1, 1, 0, 0,
                                         "none");
    }
    if (picture.cells == 0) {
        return std::make_unique<CSprite>(path, "none");
    }
    return std::make_unique<CSprite>(path, picture.cells, picture.across, picture.down,
                                     picture.cellWidth, picture.cellHeight, "none");
}

// Whether the player heads the list, as in every state but a map with nobody on it.
bool HasPlayer(const GameState& state) {
    const CGMainObject* front = state.Player();
    return front != nullptr && front->GetKind() == ObjectKind::Player;
}

bool GoPressed(const GameState& state) {
    return state.input.Of(Button::Jump) == 1 || state.input.Of(Button::Shoot) == 1;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

// Registers the fonts of a font file with the platform for the rest of the run.
void LoadFontFile(const char* path) {
    const long size = FileSize(path);
    if (size < 0) {
        return; // nothing to register; MakeFont falls back to another face
    }
    const FileHandle file = FileOpen(path);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    const int got = bytes.empty() ? 0 : FileRead(bytes.data(), static_cast<int>(size), file);
    FileClose(file);
    if (got > 0) {
        // The platform copies the bytes, so the buffer need not outlive this call.
        RegisterFontMemory(bytes.data(), static_cast<std::size_t>(got));
    }
}

} // namespace

CGameMain::CGameMain(std::vector<CMapData> maps, EnemyDataTable enemyKinds)
    : maps_(std::move(maps)), enemyKinds_(std::move(enemyKinds)) {}

CSprite* CGameMain::Keep(std::unique_ptr<CSprite> sprite) {
    sprites_.push_back(std::move(sprite));
    return sprites_.back().get();
}

CSprite* CGameMain::KeepSprite(const std::string& path, const assets::SPicture& picture,
                               bool withImages) {
    return Keep(MakeSprite(path, picture, withImages));
}

// A dead death effect starts a new game and ends the sweep at once (the new map takes the rest
// out); a dead boss starts the victory pause, unless an effect found later in the same sweep
// overrides it.
void CGameMain::Sweep(GameState& state) const {
    for (auto it = state.objects.begin(); it != state.objects.end();) {
        const CGMainObject* object = it->get();
        // The player is never taken out, whatever its flag: everything relies on it being first.
        if (object->IsAlive() || object->GetKind() == ObjectKind::Player) {
            ++it;
            continue;
        }
        if (object->GetKind() == ObjectKind::Effect) {
            Init(state);
            state.phase = GamePhase::Title;
            state.phaseFrames = 0;
            return;
        }
        if (object->GetKind() == ObjectKind::Enemy) {
            const auto* enemy = dynamic_cast<const CEnemy*>(object);
            if (enemy != nullptr && enemy->boss) {
                state.phase = GamePhase::VictoryPause;
                state.phaseFrames = 0;
            }
        }
        // Its place is counted only now: most frames take nothing out.
        state.Happen(Happening::Removed,
                     static_cast<std::int32_t>(std::distance(state.objects.begin(), it)));
        it = state.objects.erase(it);
    }
}

// An exit that leads to no map works as a closed edge: the player's centre is held on it.
bool CGameMain::ExitLeadsSomewhere(GameState& state, std::size_t exitIndex) const {
    const std::int32_t mapNumber = state.mapNumber;
    const std::vector<CMapData::SNextMap>& exits =
        maps_[static_cast<std::size_t>(mapNumber)].nextmap;
    if (exitIndex < exits.size() && exits[exitIndex].mapnum >= 0 &&
        static_cast<std::size_t>(exits[exitIndex].mapnum) < maps_.size()) {
        return true;
    }
    if (state.warnedExits.insert({mapNumber, exitIndex}).second) {
        if (exitIndex < exits.size()) {
            state.Warn(Format("%s: row %zu: the %s exit leads to map %d, which does not exist; the "
                              "edge stays closed",
                              MapFilePath(mapNumber).c_str(), exitIndex + 1, kExitEdges[exitIndex],
                              static_cast<int>(exits[exitIndex].mapnum)));
        } else {
            state.Warn(Format("%s: the map has no %s exit; the edge stays closed",
                              MapFilePath(mapNumber).c_str(), kExitEdges[exitIndex]));
        }
    }
    return false;
}

// The edges in the order left, right, top, bottom (the order of a map's exit rows). Each test
// reads the player's centre and the map's width afresh, so an exit that arrives beyond an edge of
// the new map leads on through that edge in the same frame.
void CGameMain::CheckExits(GameState& state) const {
    if (state.mapNumber < 0 || static_cast<std::size_t>(state.mapNumber) >= maps_.size() ||
        !HasPlayer(state)) {
        return; // no map shown, or nobody to leave it
    }
    CGMainObject* player = state.Player();
    for (std::size_t edge = 0; edge < 4; ++edge) {
        const float x = player->GetX();
        const float y = player->GetY();
        const float width = static_cast<float>(state.mapWidth);
        // Strictly beyond: a centre on the edge itself stays on the map.
        const bool beyond[4] = {(x < 0.0f), (x > width), (y < 0.0f), (y > 480.0f)};
        if (!beyond[edge]) {
            continue;
        }
        if (ExitLeadsSomewhere(state, edge)) {
            const CMapData::SNextMap exit =
                maps_[static_cast<std::size_t>(state.mapNumber)].nextmap[edge];
            // A side exit keeps the height the player left at (truncated to whole pixels); the
            // top and bottom exits give the arrival's height in tiles.
            const std::int32_t arrivalY = edge < 2 ? ScreenPosition(y) : TilesToPixels(exit.y);
            SetMap(state, exit.mapnum, TilesToPixels(exit.x), arrivalY);
            state.Happen(Happening::MapChange);
        } else {
            const float held[4][2] = {{0.0f, y}, {width, y}, {x, 0.0f}, {x, 480.0f}};
            player->SetPos(held[edge][0], held[edge][1]);
        }
    }
}

void CGameMain::LoadAssets(AssetScope scope) {
    const bool everything = scope == AssetScope::Everything;
    // Every object of a kind shares one sprite, reached through the state's art because blocks,
    // effects, items and bullets are made far from here.
    playerSprite_ = KeepSprite(assets::kPlayerSheet.path, assets::kPlayerSheet, everything);
    art_.player = playerSprite_;
    art_.block = KeepSprite(assets::kBlockPicture.path, assets::kBlockPicture, everything);
    art_.effect = KeepSprite(assets::kDeathEffectSheet.path, assets::kDeathEffectSheet, everything);
    for (const assets::SPicture& picture : assets::kItemPictures) {
        art_.items.push_back(KeepSprite(picture.path, picture, everything));
    }
    for (const assets::SPicture& picture : assets::kBulletPictures) {
        art_.bullets.push_back(KeepSprite(picture.path, picture, everything));
    }

    // The screen images are only ever drawn whole at the top-left corner: plain handles.
    for (int slot = 0; everything && slot < 4; ++slot) {
        screenImages_[slot] = LoadImageFile(assets::kScreenPictures[slot].path);
    }

    // The rules time the tracks by their lengths, so the sounds are read either way.
    for (const assets::SSound& sound : assets::kSounds) {
        const auto track = static_cast<std::size_t>(sound.slot);
        trackHandles_[track] = LoadSoundFile(sound.path);
        TrackClock& length = trackLengths_[track];
        length.loaded = trackHandles_[track].Valid() &&
                        SoundLength(trackHandles_[track], length.rate, length.samples);
    }

    // The font file's families are registered first so that the status font finds its family.
    if (everything) {
        LoadFontFile(assets::kFontFile);
        statusFont_ = MakeFont(assets::kFontFamily, 24, 1, 3, -1, 0);
    }

    // Every map is read now, not when it is first shown, so bad data stops the game before play
    // with one line naming the file and the row.
    for (std::int32_t n = 0; n < assets::kMapCount; ++n) {
        CMapData map;
        if (!ReadMapFile(MapFilePath(n), map, fatalDataError_)) {
            return;
        }
        const std::string slow = FrameCostProblem(MapFilePath(n), map);
        if (!slow.empty()) {
            LogWarning("%s", slow.c_str());
        }
        maps_.push_back(std::move(map));
    }

    // The table reader names each kind's sheet; the sheets are cut here, one per row (two rows
    // naming one file get two sprites), and every enemy of a kind shares its row's.
    if (!ReadEnemyTable(assets::kEnemyTable, enemyKinds_, fatalDataError_)) {
        return;
    }
    for (CEnemyData& kind : enemyKinds_) {
        kind.sprite = KeepSprite(kind.image, assets::kEnemySheet, everything);
    }
}

GameState CGameMain::NewState(std::uint64_t seed) const {
    GameState state;
    state.art = &art_;
    state.random.Seed(seed);
    for (std::size_t t = 0; t < trackLengths_.size(); ++t) {
        state.tracks[t].loaded = trackLengths_[t].loaded;
        state.tracks[t].rate = trackLengths_[t].rate;
        state.tracks[t].samples = trackLengths_[t].samples;
    }
    // The player goes first into the list and stays first for the whole run: the sweep never
    // takes it out, and whatever looks for the player looks at the front.
    state.Add(std::make_unique<CPlayer>(playerSprite_));
    state.phase = GamePhase::Title;
    Init(state);
    return state;
}

void CGameMain::Init(GameState& state) const {
    for (int track = 0; track < kTrackCount; ++track) {
        state.StopTrack(track);
    }
    if (CGMainObject* player = state.Player()) {
        player->Init();
    }
    SetMap(state, 0, 64, 64);
    state.phaseFrames = 0;
    state.timeCount = kPlayTime;
}

void CGameMain::BackToTitle(GameState& state) const {
    Init(state);
    state.phase = GamePhase::Title;
    state.phaseFrames = kLogoFrames;
}

bool CGameMain::ShowingLogo(const GameState& state) const {
    return state.phase == GamePhase::Title && state.phaseFrames < kLogoFrames;
}

void CGameMain::Tick(GameState& state, const InputFrame& input, DrawList* picture) const {
    state.input.Count(input);
    Rules(state, picture);
}

// The logo, the title and the ending: what they show and where a key press leads from them.
void CGameMain::Screens(GameState& state, DrawList* picture) const {
    if (state.phase == GamePhase::Title) {
        if (state.phaseFrames < kLogoFrames) {
            if (picture != nullptr) {
                picture->Rect(0, 0, 640, 480, Rgb(255, 255, 255), true);
                picture->Image(0, 0, screenImages_[assets::kLogo], true);
            }
        } else {
            if (state.TrackPlaying(kTitleMusic) == 0) {
                state.StartTrack(kTitleMusic, kPlayLoop);
            }
            if (picture != nullptr) {
                picture->Image(0, 0, screenImages_[assets::kTitle], false);
            }
            if (GoPressed(state)) {
                Init(state);
                state.phase = GamePhase::Play;
                state.StopTrack(kTitleMusic);
                state.StartTrack(kStageMusic, kPlayLoop);
            }
        }
    }
    if (state.phase == GamePhase::Ending) {
        if (picture != nullptr) {
            picture->Image(0, 0, screenImages_[assets::kEnding], false);
        }
        if (state.phaseFrames > kPauseFrames && GoPressed(state)) {
            Init(state);
            state.phase = GamePhase::Title;
            state.StopTrack(kEndingMusic);
        }
    }
}

void CGameMain::Rules(GameState& state, DrawList* picture) const {
    if (picture != nullptr) {
        picture->Clear();
    }
    Screens(state, picture);
    // Tested after the two screens, so the frame that leaves the title already plays.
    if ((state.phase == GamePhase::Play || state.phase == GamePhase::VictoryPause) &&
        !state.objects.empty()) {
        UpdateMusic(state);
        CGMainObject* player = state.Player();

        // Time-out: once, since the time then stays below 0 until a time bonus. A map with
        // nobody on it (EmptyMapState) has nobody to time out.
        if (state.timeCount == 0 && HasPlayer(state)) {
            state.Add(std::make_unique<CEffect>(state, player->GetX(), player->GetY()));
            const bool standing = player->GetHp() > 0;
            player->SubHp(100);
            state.timeCount = -1;
            state.Happen(Happening::TimeUp, 0);
            if (standing && player->GetHp() <= 0) {
                state.Happen(Happening::Died, 0);
            }
        }

        // The update pass reaches objects appended during it.
        if (state.phase == GamePhase::Play) {
            for (auto it = state.objects.begin(); it != state.objects.end(); ++it) {
                (*it)->Update();
            }
        }

        // The frame is shown from here: the objects have moved, the dead are still there and the
        // map and the clock are as the frame began.
        if (picture != nullptr) {
            DrawPlayfield(state, *picture, true);
            DrawStatus(state, *picture);
        }

        if (state.phase == GamePhase::VictoryPause && state.phaseFrames > kPauseFrames) {
            state.phase = GamePhase::Ending;
            state.phaseFrames = 0;
            state.StopTrack(kStageMusic);
            state.StopTrack(kHurryUpMusic);
            state.StartTrack(kEndingMusic, kPlayOnce);
        }

        Sweep(state);
        CheckExits(state);

        if (state.timeCount > 0) {
            state.timeCount -= 1;
        }
    }
    state.phaseFrames += 1;
    state.clock += 1;
}

void CGameMain::SetMap(GameState& state, std::int32_t mapNumber, std::int32_t x,
                       std::int32_t y) const {
    if (mapNumber < 0 || static_cast<std::size_t>(mapNumber) >= maps_.size()) {
        state.Warn(
            Format("map %d does not exist; the shown map stays", static_cast<int>(mapNumber)));
        return;
    }
    const CMapData& map = maps_[static_cast<std::size_t>(mapNumber)];

    // The old map's objects leave, so a map shows fresh enemies on every visit and nothing
    // follows the player across an edge.
    for (auto it = state.objects.begin(); it != state.objects.end();) {
        if ((*it)->GetKind() == ObjectKind::Player) {
            ++it;
            continue;
        }
        it = state.objects.erase(it);
    }

    // The map's blocks ahead of the enemies: the list's order is the drawing order, so enemies
    // show in front of the terrain.
    for (const std::unique_ptr<CBlock>& block : map.blocks) {
        state.Add(block->Clone());
    }

    // Fresh enemies, 20 px above their tile row. Names without a table row are warned about the
    // first time their map is shown, not on every visit.
    const bool firstShowing = state.warnedMaps.insert(mapNumber).second;
    for (const CMapData::SEdata& placement : map.edata) {
        if (firstShowing && std::none_of(enemyKinds_.begin(), enemyKinds_.end(),
                                         [&placement](const CEnemyData& kind) {
                                             return kind.name == placement.name;
                                         })) {
            state.Warn(Format("%s: enemy \"%s\" has no row in %s; it stays invisible with 0 hit "
                              "points",
                              MapFilePath(mapNumber).c_str(), placement.name.c_str(),
                              assets::kEnemyTable));
        }
        state.Add(
            std::make_unique<CEnemy>(placement.x, placement.y - 20, placement.name, &enemyKinds_));
    }

    // The player's scrolling stops at the stage width, the right exit at the shown map's width.
    state.stageWidth = map.width;
    state.mapWidth = map.width;
    state.mapNumber = mapNumber;
    state.Happen(Happening::MapShown);

    // Only the player's centre moves; its box follows at its next Update, so a chain of exits in
    // one frame tests the centre alone.
    CGMainObject* player = state.Player();
    if (player != nullptr && player->GetKind() == ObjectKind::Player) {
        player->SetPos(static_cast<float>(x), static_cast<float>(y));
    }
}

GameState CGameMain::EmptyMapState(std::int32_t mapNumber) const {
    GameState state;
    state.art = &art_;
    state.phase = GamePhase::Play;
    state.timeCount = kPlayTime;
    SetMap(state, mapNumber, 0, 0);
    return state;
}

void CGameMain::UpdateMusic(GameState& state) const {
    if (state.timeCount <= kHurryUpTime && state.TrackPlaying(kStageMusic) != 0) {
        state.StopTrack(kStageMusic);
        state.StartTrack(kHurryUpMusic, kPlayOnce);
        state.Happen(Happening::HurryUp);
    }
    if (state.timeCount > kHurryUpTime && state.TrackPlaying(kHurryUpMusic) != 0) {
        state.StopTrack(kHurryUpMusic);
        state.StartTrack(kStageMusic, kPlayOnce);
    }
}

void CGameMain::DrawPlayfield(const GameState& state, DrawList& out, bool withPlayer) const {
    for (std::int32_t i = 0; i < state.mapWidth / 64 + 1; ++i) {
        for (std::int32_t j = 0; j <= 7; ++j) {
            out.Image(64 * i - state.scrollX, 64 * j, screenImages_[assets::kBackgroundTile],
                      false);
        }
    }
    for (const std::unique_ptr<CGMainObject>& object : state.objects) {
        if (withPlayer || object->GetKind() != ObjectKind::Player) {
            object->Draw(out);
        }
    }
}

void CGameMain::DrawStatus(const GameState& state, DrawList& out) const {
    out.Rect(30, 30, 50, 172, Rgb(100, 0, 0), true);
    const std::int64_t hp = state.objects.empty() ? 0 : state.objects.front()->GetHp();
    // One 18 x 7 segment per hit point, growing upwards from the bottom of the frame.
    for (std::int64_t k = 20 - hp; k <= 19; ++k) {
        const int top = static_cast<int>(31 + 7 * k);
        out.Rect(31, top, 49, top + 7, Rgb(255, 255, 200), true);
    }
    out.Text(540, 10, Rgb(200, 0, 0), statusFont_,
             Format("%d.%2d", static_cast<int>(state.timeCount / 3600),
                    static_cast<int>((state.timeCount % 3600) / 60)));
}
