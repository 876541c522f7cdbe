#include "scene/GameMain.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "enemies/Enemy.h"
#include "input/Input.h"
#include "objects/Effect.h"
#include "objects/GameGlobals.h"
#include "objects/Player.h"
#include "objects/Sprite.h"
#include "platform/Platform.h"
#include "stage/Block.h"
#include "stage/StageReaders.h"

namespace {

constexpr std::int32_t kMapCount = 25;
constexpr std::int32_t kLogoFrames = 120;
constexpr std::int32_t kPlayTime = 14450;
constexpr std::int32_t kHurryUpTime = 960;
constexpr std::int32_t kPauseFrames = 60;

constexpr int kStageMusic = 0;
constexpr int kHurryUpMusic = 1;
constexpr int kTitleMusic = 2;
constexpr int kEndingMusic = 3;

constexpr const char* kEnemyTablePath = "file/enemyData.csv";
// The status font's family, as file/font1.otf names it.
constexpr const char* kStatusFontFace = "クイズフォント「QUIZ SHOW」";

// What a scene keeps beside its public members: the sprites its LoadAssets created (freed with
// the scene) and the data warnings already given, so that each is given once.
struct SceneBookkeeping {
    std::vector<CSprite*> sprites;
    std::set<std::pair<std::int32_t, std::size_t>> warnedExits; // (map, exit index)
    std::set<std::int32_t> warnedMaps;                          // maps with unknown enemies
};

std::map<const CGameMain*, SceneBookkeeping>& Bookkeeping() {
    static std::map<const CGameMain*, SceneBookkeeping> table;
    return table;
}

CSprite* Keep(const CGameMain* scene, CSprite* sprite) {
    Bookkeeping()[scene].sprites.push_back(sprite);
    return sprite;
}

// Tiles to pixels as a 32-bit product that wraps instead of overflowing.
std::int32_t TilesToPixels(std::int32_t tiles) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(tiles) * 32u);
}

bool GoPressed() {
    return KeyTable[4].count == 1 || KeyTable[5].count == 1;
}

// Registers the fonts of a font file with the platform for the rest of the run.
void LoadFontFile(const char* path) {
    const long size = FileSize(path);
    if (size < 0) {
        return; // nothing to register; MakeFont falls back to another face
    }
    const int file = FileOpen(path, 0);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    const int got = bytes.empty() ? 0 : FileRead(bytes.data(), static_cast<int>(size), file);
    FileClose(file);
    if (got > 0) {
        // The platform copies the bytes, so the buffer need not outlive this call.
        RegisterFontMemory(bytes.data(), static_cast<std::size_t>(got));
    }
}

const char* const kExitEdges[4] = {"left", "right", "top", "bottom"};

// Takes every dead object out of the list and destroys it. A dead death effect starts a new game
// and ends the sweep at once (the new map takes the rest out); a dead boss starts the victory
// pause, unless an effect found later in the same sweep overrides it.
void Sweep(CGameMain& scene) {
    GameObjectList& list = scene.ObjectList;
    for (auto it = list.begin(); it != list.end();) {
        CGMainObject* object = *it;
        // The player is never taken out, whatever its flag: everything relies on it being first.
        if (object->IsAlive() || object->GetKind() == ObjectKind::Player) {
            ++it;
            continue;
        }
        if (object->GetKind() == ObjectKind::Effect) {
            scene.Init();
            scene.Phase = CGameMain::Title;
            scene.PhaseFrames = 0;
            return;
        }
        if (object->GetKind() == ObjectKind::Enemy) {
            const CEnemy* enemy = dynamic_cast<const CEnemy*>(object);
            if (enemy != nullptr && enemy->name == "boss") {
                scene.Phase = CGameMain::VictoryPause;
                scene.PhaseFrames = 0;
            }
        }
        it = list.erase(it);
        if (object->GetKind() != ObjectKind::Block) {
            delete object; // blocks belong to their map
        }
    }
}

// An exit that leads to no map works as a closed edge: the player's centre is held on it.
// Returns false (after one warning per exit) when the exit cannot be taken.
bool ExitLeadsSomewhere(CGameMain& scene, std::size_t exitIndex) {
    const std::vector<CMapData::SNextMap>& exits = scene.MapDataList[scene.MapNumber].nextmap;
    if (exitIndex < exits.size() && exits[exitIndex].mapnum >= 0 &&
        static_cast<std::size_t>(exits[exitIndex].mapnum) < scene.MapDataList.size()) {
        return true;
    }
    SceneBookkeeping& book = Bookkeeping()[&scene];
    if (book.warnedExits.insert({scene.MapNumber, exitIndex}).second) {
        if (exitIndex < exits.size()) {
            LogWarning("%s: row %zu: the %s exit leads to map %d, which does not exist; the edge "
                       "stays closed",
                       MapFilePath(scene.MapNumber).c_str(), exitIndex + 1, kExitEdges[exitIndex],
                       static_cast<int>(exits[exitIndex].mapnum));
        } else {
            LogWarning("%s: the map has no %s exit; the edge stays closed",
                       MapFilePath(scene.MapNumber).c_str(), kExitEdges[exitIndex]);
        }
    }
    return false;
}

// The four edge tests, in order, each on fresh values so that one exit can lead into the next.
void CheckExits(CGameMain& scene) {
    CGMainObject* player = scene.ObjectList.front();
    if (scene.MapNumber < 0 ||
        static_cast<std::size_t>(scene.MapNumber) >= scene.MapDataList.size()) {
        return; // no map shown
    }
    auto exitOf = [&scene](std::size_t index) {
        return scene.MapDataList[scene.MapNumber].nextmap[index];
    };
    if (player->GetX() < 0.0f) {
        if (ExitLeadsSomewhere(scene, 0)) {
            const CMapData::SNextMap exit = exitOf(0);
            scene.SetMap(exit.mapnum, TilesToPixels(exit.x),
                         static_cast<std::int32_t>(player->GetY()));
        } else {
            player->SetPos(0.0f, player->GetY());
        }
    }
    if (player->GetX() > static_cast<float>(scene.MapWidth)) {
        if (ExitLeadsSomewhere(scene, 1)) {
            const CMapData::SNextMap exit = exitOf(1);
            scene.SetMap(exit.mapnum, TilesToPixels(exit.x),
                         static_cast<std::int32_t>(player->GetY()));
        } else {
            player->SetPos(static_cast<float>(scene.MapWidth), player->GetY());
        }
    }
    if (player->GetY() < 0.0f) {
        if (ExitLeadsSomewhere(scene, 2)) {
            const CMapData::SNextMap exit = exitOf(2);
            scene.SetMap(exit.mapnum, TilesToPixels(exit.x), TilesToPixels(exit.y));
        } else {
            player->SetPos(player->GetX(), 0.0f);
        }
    }
    if (player->GetY() > 480.0f) {
        if (ExitLeadsSomewhere(scene, 3)) {
            const CMapData::SNextMap exit = exitOf(3);
            scene.SetMap(exit.mapnum, TilesToPixels(exit.x), TilesToPixels(exit.y));
        } else {
            player->SetPos(player->GetX(), 480.0f);
        }
    }
}

} // namespace

CGameMain::~CGameMain() {
    for (CGMainObject* object : ObjectList) {
        if (object->GetKind() != ObjectKind::Block) {
            delete object;
        }
    }
    ObjectList.clear();
    for (CMapData& map : MapDataList) {
        for (CBlock* block : map.blocks) {
            delete block;
        }
        map.blocks.clear();
    }
    auto found = Bookkeeping().find(this);
    if (found == Bookkeeping().end()) {
        return;
    }
    for (CSprite* sprite : found->second.sprites) {
        // Leave no global pointing at a freed sprite.
        if (BlockSprite == sprite) {
            BlockSprite = nullptr;
        }
        if (EffectSprite == sprite) {
            EffectSprite = nullptr;
        }
        ItemSprites.erase(std::remove(ItemSprites.begin(), ItemSprites.end(), sprite),
                          ItemSprites.end());
        BulletSprites.erase(std::remove(BulletSprites.begin(), BulletSprites.end(), sprite),
                            BulletSprites.end());
        delete sprite;
    }
    Bookkeeping().erase(found);
}

void CGameMain::LoadAssets() {
    // 1. The player, first in the list for the whole run.
    CSprite* playerSprite =
        Keep(this, new CSprite("file/graph/player.png", 54, 9, 6, 48, 48, "none"));
    ObjectList.push_back(new CPlayer(&ObjectList, playerSprite));

    // 2-5. The shared sprites.
    BlockSprite = Keep(this, new CSprite("file/graph/block.png", "none"));
    EffectSprite = Keep(this, new CSprite("file/graph/pityu.png", 3, 3, 1, 64, 64, "none"));
    for (int i = 1; i <= 4; ++i) {
        ItemSprites.push_back(
            Keep(this, new CSprite("file/graph/aitem" + std::to_string(i) + ".png", "none")));
    }
    for (int i = 1; i <= 6; ++i) {
        BulletSprites.push_back(
            Keep(this, new CSprite("file/graph/tama" + std::to_string(i) + ".png", "none")));
    }

    // 6. The plain screen images.
    ImageHandles[0] = LoadImageFile("file/graph/haikei64.png");
    ImageHandles[1] = LoadImageFile("file/graph/logo.png");
    ImageHandles[2] = LoadImageFile("file/graph/title.png");
    ImageHandles[3] = LoadImageFile("file/graph/end.png");

    // 7. Music and the game-over tune.
    const char* const soundFiles[5] = {"file/audio/hakusin.ogg", "file/audio/hurry_up.ogg",
                                       "file/audio/OPENING.ogg", "file/audio/ending.ogg",
                                       "file/audio/gameover.ogg"};
    for (int slot = 0; slot < 5; ++slot) {
        SoundHandles[slot] = LoadSoundFile(soundFiles[slot], 3, -1);
    }

    // 8. The status font.
    LoadFontFile("file/font1.otf");
    FontHandles[0] = MakeFont(kStatusFontFace, 24, 1, 3, -1, -1, 0, -1);

    // 9. The maps, in number order. Bad data stops the loading with one line.
    for (std::int32_t n = 0; n < kMapCount; ++n) {
        CMapData map;
        if (!ReadMapFile(MapFilePath(n), map, FatalDataError)) {
            return;
        }
        MapDataList.push_back(map);
    }

    // 10. The enemy table; each row brings its own image sheet.
    if (!ReadEnemyTable(kEnemyTablePath, EnemyDataList, FatalDataError)) {
        return;
    }
    for (const CEnemyData& kind : EnemyDataList) {
        Keep(this, kind.sprite);
    }

    // 11. Keys: entry, scan code, joypad bit.
    BindKey(0, 0xCB, 0x2);
    BindKey(2, 0xCD, 0x4);
    BindKey(1, 0xC8, 0x8);
    BindKey(3, 0xD0, 0x1);
    BindKey(4, 0x2C, 0x40);
    BindKey(5, 0x2D, 0x10);

    // 12.
    Phase = Title;
}

void CGameMain::Init() {
    for (int slot = 0; slot < kSoundSlots; ++slot) {
        StopSound(SoundHandles[slot]);
    }
    if (!ObjectList.empty()) {
        ObjectList.front()->Init();
    }
    SetMap(0, 64, 64);
    PhaseFrames = 0;
    TimeCount = kPlayTime;
}

void CGameMain::Update() {
    if (Phase == Title) {
        if (PhaseFrames < kLogoFrames) {
            DrawRect(0, 0, 640, 480, MakeColor(255, 255, 255), true);
            DrawImage(0, 0, ImageHandles[1], true);
        } else {
            if (IsSoundPlaying(SoundHandles[kTitleMusic]) == 0) {
                StartSound(SoundHandles[kTitleMusic], kPlayLoop, 1);
            }
            DrawImage(0, 0, ImageHandles[2], false);
            if (GoPressed()) {
                Init();
                Phase = Play;
                StopSound(SoundHandles[kTitleMusic]);
                StartSound(SoundHandles[kStageMusic], kPlayLoop, 1);
            }
        }
    }
    if (Phase == Ending) {
        DrawImage(0, 0, ImageHandles[3], false);
        if (PhaseFrames > kPauseFrames && GoPressed()) {
            Init();
            Phase = Title;
            StopSound(SoundHandles[kEndingMusic]);
        }
    }
    // Tested after the two screens, so the frame that leaves the title already plays.
    if ((Phase == Play || Phase == VictoryPause) && !ObjectList.empty()) {
        UpdateMusic();
        CGMainObject* player = ObjectList.front();

        // Time-out: once, since TimeCount then stays below 0 until a time bonus.
        if (TimeCount == 0) {
            ObjectList.push_back(new CEffect(player->GetX(), player->GetY()));
            player->SubHp(100);
            TimeCount = -1;
        }

        // The update pass reaches objects appended during it.
        if (Phase == Play) {
            for (auto it = ObjectList.begin(); it != ObjectList.end(); ++it) {
                (*it)->Update();
            }
        }

        DrawPlayfield(true);
        DrawStatus();

        if (Phase == VictoryPause && PhaseFrames > kPauseFrames) {
            Phase = Ending;
            PhaseFrames = 0;
            StopSound(SoundHandles[kStageMusic]);
            StopSound(SoundHandles[kHurryUpMusic]);
            StartSound(SoundHandles[kEndingMusic], kPlayOnce, 1);
        }

        Sweep(*this);
        CheckExits(*this);

        if (TimeCount > 0) {
            TimeCount -= 1;
        }
    }
    PhaseFrames += 1;
}

void CGameMain::SetMap(std::int32_t mapNumber, std::int32_t x, std::int32_t y) {
    if (mapNumber < 0 || static_cast<std::size_t>(mapNumber) >= MapDataList.size()) {
        LogWarning("map %d does not exist; the shown map stays", static_cast<int>(mapNumber));
        return;
    }
    const CMapData& map = MapDataList[static_cast<std::size_t>(mapNumber)];

    // 1. Everything but the player leaves; blocks go back to their map, the rest is destroyed.
    for (auto it = ObjectList.begin(); it != ObjectList.end();) {
        CGMainObject* object = *it;
        if (object->GetKind() == ObjectKind::Player) {
            ++it;
            continue;
        }
        it = ObjectList.erase(it);
        if (object->GetKind() != ObjectKind::Block) {
            delete object;
        }
    }

    // 2. The map's blocks, the same objects on every visit.
    for (CBlock* block : map.blocks) {
        ObjectList.push_back(block);
    }

    // 3. Fresh enemies, 20 px above their tile row. Names without a table row are warned about
    // the first time their map is shown.
    const bool firstShowing = Bookkeeping()[this].warnedMaps.insert(mapNumber).second;
    for (const CMapData::SEdata& placement : map.edata) {
        if (firstShowing && std::none_of(EnemyDataList.begin(), EnemyDataList.end(),
                                         [&placement](const CEnemyData& kind) {
                                             return kind.name == placement.name;
                                         })) {
            LogWarning("%s: enemy \"%s\" has no row in %s; it stays invisible with 0 hit points",
                       MapFilePath(mapNumber).c_str(), placement.name.c_str(), kEnemyTablePath);
        }
        ObjectList.push_back(
            new CEnemy(placement.x, placement.y - 20, placement.name, &ObjectList, &EnemyDataList));
    }

    // 4.
    StageWidth = map.width;
    MapWidth = map.width;
    MapNumber = mapNumber;

    // 5. Only the player's centre moves; its box follows at its next Update.
    if (!ObjectList.empty() && ObjectList.front()->GetKind() == ObjectKind::Player) {
        ObjectList.front()->SetPos(static_cast<float>(x), static_cast<float>(y));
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
    for (std::int32_t i = 0; i < MapWidth / 64 + 1; ++i) {
        for (std::int32_t j = 0; j <= 7; ++j) {
            DrawImage(64 * i - ScrollX, 64 * j, ImageHandles[0], false);
        }
    }
    for (CGMainObject* object : ObjectList) {
        if (withPlayer || object->GetKind() != ObjectKind::Player) {
            object->Draw();
        }
    }
}

void CGameMain::DrawStatus() {
    DrawRect(30, 30, 50, 172, MakeColor(100, 0, 0), true);
    const std::int64_t hp = ObjectList.empty() ? 0 : ObjectList.front()->GetHp();
    // One 18 x 7 segment per hit point, growing upwards from the bottom of the frame.
    for (std::int64_t k = 20 - hp; k <= 19; ++k) {
        const int top = static_cast<int>(31 + 7 * k);
        DrawRect(31, top, 49, top + 7, MakeColor(255, 255, 200), true);
    }
    DrawFormattedText(540, 10, MakeColor(200, 0, 0), FontHandles[0], "%d.%2d",
                      static_cast<int>(TimeCount / 3600),
                      static_cast<int>((TimeCount % 3600) / 60));
}
