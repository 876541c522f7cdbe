// Every file the game loads from its data folder, with what the game expects of it: the pictures
// with their sizes and cells, the sounds with their slots, the font and its family, the maps and
// the enemy table, and the sizes the data is laid out in (the tile, the player's box).
// The scene loads from here, and the data checker, the atlas and the planner read the same lists.
#pragma once

#include <cstdint>

namespace assets {

// A picture, and how the game cuts it: `cells` cells of cellWidth x cellHeight, `across` in a
// row, row by row; cells 0 for a picture used whole. width and height are what the file must
// measure, 0 for a picture of any size.
struct SPicture {
    const char* path;
    int width;
    int height;
    int cells;
    int across;
    int down;
    int cellWidth;
    int cellHeight;
};

constexpr SPicture kPlayerSheet = {"file/graph/player.png", 432, 288, 54, 9, 6, 48, 48};
constexpr SPicture kBlockPicture = {"file/graph/block.png", 32, 32, 0, 0, 0, 0, 0};
constexpr SPicture kDeathEffectSheet = {"file/graph/pityu.png", 192, 64, 3, 3, 1, 64, 64};
// Health and time pick-ups use the first two; any size, drawn centred.
constexpr SPicture kItemPictures[] = {
    {"file/graph/aitem1.png", 0, 0, 0, 0, 0, 0, 0},
    {"file/graph/aitem2.png", 0, 0, 0, 0, 0, 0, 0},
    {"file/graph/aitem3.png", 0, 0, 0, 0, 0, 0, 0},
    {"file/graph/aitem4.png", 0, 0, 0, 0, 0, 0, 0},
};
// The player's shots show any of them; enemy shots the first.
constexpr SPicture kBulletPictures[] = {
    {"file/graph/tama1.png", 0, 0, 0, 0, 0, 0, 0}, {"file/graph/tama2.png", 0, 0, 0, 0, 0, 0, 0},
    {"file/graph/tama3.png", 0, 0, 0, 0, 0, 0, 0}, {"file/graph/tama4.png", 0, 0, 0, 0, 0, 0, 0},
    {"file/graph/tama5.png", 0, 0, 0, 0, 0, 0, 0}, {"file/graph/tama6.png", 0, 0, 0, 0, 0, 0, 0},
};

// The plain screen images, by the scene's image slot.
enum ScreenImage : int { kBackgroundTile = 0, kLogo = 1, kTitle = 2, kEnding = 3 };
constexpr SPicture kScreenPictures[] = {
    {"file/graph/haikei64.png", 64, 64, 0, 0, 0, 0, 0},
    {"file/graph/logo.png", 640, 480, 0, 0, 0, 0, 0},
    {"file/graph/title.png", 640, 480, 0, 0, 0, 0, 0},
    {"file/graph/end.png", 640, 480, 0, 0, 0, 0, 0},
};

// Each enemy kind's sheet, named by its row of the enemy table and found in this folder.
constexpr const char* kEnemySheetFolder = "file/graph/";
constexpr SPicture kEnemySheet = {nullptr, 192, 48, 4, 4, 1, 48, 48};

// The sounds, by the slot of SoundHandles they load into.
struct SSound {
    int slot;
    const char* path;
};
enum SoundSlot : int {
    kStageMusic = 0,
    kHurryUpMusic = 1,
    kTitleMusic = 2,
    kEndingMusic = 3,
    kGameOverTune = 4,
};
constexpr SSound kSounds[] = {
    {kStageMusic, "file/audio/hakusin.ogg"},    {kHurryUpMusic, "file/audio/hurry_up.ogg"},
    {kTitleMusic, "file/audio/OPENING.ogg"},    {kEndingMusic, "file/audio/ending.ogg"},
    {kGameOverTune, "file/audio/gameover.ogg"},
};

// The status display's font, and the family it must hold.
constexpr const char* kFontFile = "file/font1.otf";
constexpr const char* kFontFamily = "クイズフォント「QUIZ SHOW」";

// Maps "file/mapdata/map0.csv" to "map24.csv", and the enemy table.
constexpr std::int32_t kMapCount = 25;
constexpr const char* kMapFilePrefix = "file/mapdata/map";
constexpr const char* kEnemyTable = "file/enemyData.csv";

// Map data counts in tiles of this many pixels; the screen shows kScreenWidth x kScreenHeight
// pixels of a map (platform/Platform.h).
constexpr std::int32_t kTileSize = 32;

// The player's box, centred on its position.
constexpr float kPlayerWidth = 30.0f;
constexpr float kPlayerHeight = 48.0f;

} // namespace assets
