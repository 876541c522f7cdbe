#include "scene/GameMain.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "enemies/Enemy.h"
#include "input/Input.h"
#include "objects/Arithmetic.h"
#include "objects/AssetCatalogue.h"
#include "objects/Effect.h"
#include "objects/GameGlobals.h"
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

// A picture of the catalogue as a sprite: cut into its cells, or whole.
std::unique_ptr<CSprite> MakeSprite(const std::string& path, const assets::SPicture& picture) {
    if (picture.cells == 0) {
        return std::make_unique<CSprite>(path, "none");
    }
    return std::make_unique<CSprite>(path, picture.cells, picture.across, picture.down,
                                     picture.cellWidth, picture.cellHeight, "none");
}
std::unique_ptr<CSprite> MakeSprite(const assets::SPicture& picture) {
    return MakeSprite(picture.path, picture);
}

bool GoPressed() {
    return ButtonCount(Button::Jump) == 1 || ButtonCount(Button::Shoot) == 1;
}

// Registers the fonts of a font file with the platform for the rest of the run.
void LoadFontFile(const char* path) {
    const long size = FileSize(path);
    if (size < 0) {
        return; // nothing to register; MakeFont falls back to another face
    }
    const int file = FileOpen(path);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    const int got = bytes.empty() ? 0 : FileRead(bytes.data(), static_cast<int>(size), file);
    FileClose(file);
    if (got > 0) {
        // The platform copies the bytes, so the buffer need not outlive this call.
        RegisterFontMemory(bytes.data(), static_cast<std::size_t>(got));
    }
}

} // namespace

CGameMain::~CGameMain() {
    for (CGMainObject* object : objects_) {
        if (object->GetKind() != ObjectKind::Block) {
            delete object;
        }
    }
    objects_.clear();
    // Leave no global pointing at a sprite about to be freed with sprites_.
    for (const std::unique_ptr<CSprite>& sprite : sprites_) {
        if (BlockSprite == sprite.get()) {
            BlockSprite = nullptr;
        }
        if (EffectSprite == sprite.get()) {
            EffectSprite = nullptr;
        }
        ItemSprites.erase(std::remove(ItemSprites.begin(), ItemSprites.end(), sprite.get()),
                          ItemSprites.end());
        BulletSprites.erase(std::remove(BulletSprites.begin(), BulletSprites.end(), sprite.get()),
                            BulletSprites.end());
    }
}

CSprite* CGameMain::Keep(std::unique_ptr<CSprite> sprite) {
    sprites_.push_back(std::move(sprite));
    return sprites_.back().get();
}

// A dead death effect starts a new game and ends the sweep at once (the new map takes the rest
// out); a dead boss starts the victory pause, unless an effect found later in the same sweep
// overrides it.
void CGameMain::Sweep() {
    for (auto it = objects_.begin(); it != objects_.end();) {
        CGMainObject* object = *it;
        // The player is never taken out, whatever its flag: everything relies on it being first.
        if (object->IsAlive() || object->GetKind() == ObjectKind::Player) {
            ++it;
            continue;
        }
        if (object->GetKind() == ObjectKind::Effect) {
            Init();
            phase_ = Title;
            phaseFrames_ = 0;
            return;
        }
        if (object->GetKind() == ObjectKind::Enemy) {
            const CEnemy* enemy = dynamic_cast<const CEnemy*>(object);
            if (enemy != nullptr && enemy->name == "boss") {
                phase_ = VictoryPause;
                phaseFrames_ = 0;
            }
        }
        it = objects_.erase(it);
        if (object->GetKind() != ObjectKind::Block) {
            delete object; // blocks belong to their map
        }
    }
}

// An exit that leads to no map works as a closed edge: the player's centre is held on it.
bool CGameMain::ExitLeadsSomewhere(std::size_t exitIndex) {
    const std::vector<CMapData::SNextMap>& exits =
        maps_[static_cast<std::size_t>(mapNumber_)].nextmap;
    if (exitIndex < exits.size() && exits[exitIndex].mapnum >= 0 &&
        static_cast<std::size_t>(exits[exitIndex].mapnum) < maps_.size()) {
        return true;
    }
    if (warnedExits_.insert({mapNumber_, exitIndex}).second) {
        if (exitIndex < exits.size()) {
            LogWarning("%s: row %zu: the %s exit leads to map %d, which does not exist; the edge "
                       "stays closed",
                       MapFilePath(mapNumber_).c_str(), exitIndex + 1, kExitEdges[exitIndex],
                       static_cast<int>(exits[exitIndex].mapnum));
        } else {
            LogWarning("%s: the map has no %s exit; the edge stays closed",
                       MapFilePath(mapNumber_).c_str(), kExitEdges[exitIndex]);
        }
    }
    return false;
}

// The edges in the order left, right, top, bottom (the order of a map's exit rows). Each test
// reads the player's centre and the map's width afresh, so an exit that arrives beyond an edge of
// the new map leads on through that edge in the same frame.
void CGameMain::CheckExits() {
    if (mapNumber_ < 0 || static_cast<std::size_t>(mapNumber_) >= maps_.size()) {
        return; // no map shown
    }
    CGMainObject* player = objects_.front();
    for (std::size_t edge = 0; edge < 4; ++edge) {
        const float x = player->GetX();
        const float y = player->GetY();
        const float width = static_cast<float>(mapWidth_);
        // Strictly beyond: a centre on the edge itself stays on the map.
        const bool beyond[4] = {(x < 0.0f), (x > width), (y < 0.0f), (y > 480.0f)};
        if (!beyond[edge]) {
            continue;
        }
        if (ExitLeadsSomewhere(edge)) {
            const CMapData::SNextMap exit =
                maps_[static_cast<std::size_t>(mapNumber_)].nextmap[edge];
            // A side exit keeps the height the player left at (truncated to whole pixels); the
            // top and bottom exits give the arrival's height in tiles.
            const std::int32_t arrivalY = edge < 2 ? ScreenPosition(y) : TilesToPixels(exit.y);
            SetMap(exit.mapnum, TilesToPixels(exit.x), arrivalY);
        } else {
            const float held[4][2] = {{0.0f, y}, {width, y}, {x, 0.0f}, {x, 480.0f}};
            player->SetPos(held[edge][0], held[edge][1]);
        }
    }
}

void CGameMain::LoadAssets() {
    // The player goes first into the list and stays first for the whole run: the sweep never
    // takes it out, and whatever looks for the player looks at the front.
    CSprite* playerSprite = Keep(MakeSprite(assets::kPlayerSheet));
    objects_.push_back(new CPlayer(&objects_, playerSprite));

    // Every object of a kind shares one sprite, reached through the globals because blocks,
    // effects, items and bullets are made far from here.
    BlockSprite = Keep(MakeSprite(assets::kBlockPicture));
    EffectSprite = Keep(MakeSprite(assets::kDeathEffectSheet));
    for (const assets::SPicture& picture : assets::kItemPictures) {
        ItemSprites.push_back(Keep(MakeSprite(picture)));
    }
    for (const assets::SPicture& picture : assets::kBulletPictures) {
        BulletSprites.push_back(Keep(MakeSprite(picture)));
    }

    // The screen images are only ever drawn whole at the top-left corner: plain handles.
    for (int slot = 0; slot < 4; ++slot) {
        screenImages_[slot] = LoadImageFile(assets::kScreenPictures[slot].path);
    }

    for (const assets::SSound& sound : assets::kSounds) {
        SoundHandles[sound.slot] = LoadSoundFile(sound.path);
    }

    // The font file's families are registered first so that the status font finds its family.
    LoadFontFile(assets::kFontFile);
    statusFont_ = MakeFont(assets::kFontFamily, 24, 1, 3, -1, 0);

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
        kind.sprite = Keep(MakeSprite(kind.image, assets::kEnemySheet));
    }

    // The game opens on the logo, which the title follows.
    phase_ = Title;
}

void CGameMain::Init() {
    for (int slot = 0; slot < kSoundSlots; ++slot) {
        StopSound(SoundHandles[slot]);
    }
    if (!objects_.empty()) {
        objects_.front()->Init();
    }
    SetMap(0, 64, 64);
    phaseFrames_ = 0;
    TimeCount = kPlayTime;
}

void CGameMain::BackToTitle() {
    Init();
    phase_ = Title;
    phaseFrames_ = kLogoFrames;
}

bool CGameMain::ShowingLogo() const {
    return phase_ == Title && phaseFrames_ < kLogoFrames;
}

void CGameMain::Update() {
    if (phase_ == Title) {
        if (phaseFrames_ < kLogoFrames) {
            DrawRect(0, 0, 640, 480, MakeColor(255, 255, 255), true);
            DrawImage(0, 0, screenImages_[assets::kLogo], true);
        } else {
            if (IsSoundPlaying(SoundHandles[kTitleMusic]) == 0) {
                StartSound(SoundHandles[kTitleMusic], kPlayLoop, 1);
            }
            DrawImage(0, 0, screenImages_[assets::kTitle], false);
            if (GoPressed()) {
                Init();
                phase_ = Play;
                StopSound(SoundHandles[kTitleMusic]);
                StartSound(SoundHandles[kStageMusic], kPlayLoop, 1);
            }
        }
    }
    if (phase_ == Ending) {
        DrawImage(0, 0, screenImages_[assets::kEnding], false);
        if (phaseFrames_ > kPauseFrames && GoPressed()) {
            Init();
            phase_ = Title;
            StopSound(SoundHandles[kEndingMusic]);
        }
    }
    // Tested after the two screens, so the frame that leaves the title already plays.
    if ((phase_ == Play || phase_ == VictoryPause) && !objects_.empty()) {
        UpdateMusic();
        CGMainObject* player = objects_.front();

        // Time-out: once, since TimeCount then stays below 0 until a time bonus.
        if (TimeCount == 0) {
            objects_.push_back(new CEffect(player->GetX(), player->GetY()));
            player->SubHp(100);
            TimeCount = -1;
        }

        // The update pass reaches objects appended during it.
        if (phase_ == Play) {
            for (auto it = objects_.begin(); it != objects_.end(); ++it) {
                (*it)->Update();
            }
        }

        DrawPlayfield(true);
        DrawStatus();

        if (phase_ == VictoryPause && phaseFrames_ > kPauseFrames) {
            phase_ = Ending;
            phaseFrames_ = 0;
            StopSound(SoundHandles[kStageMusic]);
            StopSound(SoundHandles[kHurryUpMusic]);
            StartSound(SoundHandles[kEndingMusic], kPlayOnce, 1);
        }

        Sweep();
        CheckExits();

        if (TimeCount > 0) {
            TimeCount -= 1;
        }
    }
    phaseFrames_ += 1;
}

void CGameMain::SetMap(std::int32_t mapNumber, std::int32_t x, std::int32_t y) {
    if (mapNumber < 0 || static_cast<std::size_t>(mapNumber) >= maps_.size()) {
        LogWarning("map %d does not exist; the shown map stays", static_cast<int>(mapNumber));
        return;
    }
    const CMapData& map = maps_[static_cast<std::size_t>(mapNumber)];

    // The old map's objects leave. Blocks go back to the map that owns them; enemies, shots,
    // items and effects are destroyed, so a map shows fresh enemies on every visit and nothing
    // follows the player across an edge.
    for (auto it = objects_.begin(); it != objects_.end();) {
        CGMainObject* object = *it;
        if (object->GetKind() == ObjectKind::Player) {
            ++it;
            continue;
        }
        it = objects_.erase(it);
        if (object->GetKind() != ObjectKind::Block) {
            delete object;
        }
    }

    // The map's blocks, the same objects on every visit, ahead of the enemies: the list's order
    // is the drawing order, so enemies show in front of the terrain.
    for (const std::unique_ptr<CBlock>& block : map.blocks) {
        objects_.push_back(block.get());
    }

    // Fresh enemies, 20 px above their tile row. Names without a table row are warned about the
    // first time their map is shown, not on every visit.
    const bool firstShowing = warnedMaps_.insert(mapNumber).second;
    for (const CMapData::SEdata& placement : map.edata) {
        if (firstShowing && std::none_of(enemyKinds_.begin(), enemyKinds_.end(),
                                         [&placement](const CEnemyData& kind) {
                                             return kind.name == placement.name;
                                         })) {
            LogWarning("%s: enemy \"%s\" has no row in %s; it stays invisible with 0 hit points",
                       MapFilePath(mapNumber).c_str(), placement.name.c_str(), assets::kEnemyTable);
        }
        objects_.push_back(
            new CEnemy(placement.x, placement.y - 20, placement.name, &objects_, &enemyKinds_));
    }

    // The player's scrolling stops at StageWidth, the right exit at the scene's map width.
    StageWidth = map.width;
    mapWidth_ = map.width;
    mapNumber_ = mapNumber;

    // Only the player's centre moves; its box follows at its next Update, so a chain of exits in
    // one frame tests the centre alone.
    if (!objects_.empty() && objects_.front()->GetKind() == ObjectKind::Player) {
        objects_.front()->SetPos(static_cast<float>(x), static_cast<float>(y));
    }
}

void CGameMain::UpdateMusic() {
    if (TimeCount <= kHurryUpTime && IsSoundPlaying(SoundHandles[kStageMusic]) != 0) {
        StopSound(SoundHandles[kStageMusic]);
        StartSound(SoundHandles[kHurryUpMusic], kPlayOnce, 1);
    }
    if (TimeCount > kHurryUpTime && IsSoundPlaying(SoundHandles[kHurryUpMusic]) != 0) {
        StopSound(SoundHandles[kHurryUpMusic]);
        StartSound(SoundHandles[kStageMusic], kPlayOnce, 1);
    }
}

void CGameMain::DrawPlayfield(bool withPlayer) {
    for (std::int32_t i = 0; i < mapWidth_ / 64 + 1; ++i) {
        for (std::int32_t j = 0; j <= 7; ++j) {
            DrawImage(64 * i - ScrollX, 64 * j, screenImages_[assets::kBackgroundTile], false);
        }
    }
    for (CGMainObject* object : objects_) {
        if (withPlayer || object->GetKind() != ObjectKind::Player) {
            object->Draw();
        }
    }
}

void CGameMain::DrawStatus() {
    DrawRect(30, 30, 50, 172, MakeColor(100, 0, 0), true);
    const std::int64_t hp = objects_.empty() ? 0 : objects_.front()->GetHp();
    // One 18 x 7 segment per hit point, growing upwards from the bottom of the frame.
    for (std::int64_t k = 20 - hp; k <= 19; ++k) {
        const int top = static_cast<int>(31 + 7 * k);
        DrawRect(31, top, 49, top + 7, MakeColor(255, 255, 200), true);
    }
    DrawFormattedText(540, 10, MakeColor(200, 0, 0), statusFont_, "%d.%2d",
                      static_cast<int>(TimeCount / 3600),
                      static_cast<int>((TimeCount % 3600) / 60));
}
