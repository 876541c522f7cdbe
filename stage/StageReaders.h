// Readers for the stage data files: the map files and the enemy table. They read through the
// platform's files (a data folder or archive); the Parse forms take the text and need no platform.
//
// Both check every cell they need before they build anything, so bad data never leaves half a
// map behind. On bad data they return false and leave one line in `error`, naming the file and
// the row, e.g. "file/mapdata/map7.csv: row 3: the exit needs 4 fields, found 2".
#pragma once

#include <cstdint>
#include <string>

#include "objects/AssetCatalogue.h"
#include "stage/EnemyData.h"
#include "stage/MapData.h"

// What the data may say, so that every sum the game forms with it stays exact: a map is 1 to
// 4096 tiles wide, every coordinate and size is within 4096 tiles either way (an enemy kind's box
// within as many pixels), and hit points are within a billion either way. The readers refuse
// anything beyond with the usual one line.
constexpr std::int64_t kMaxMapWidthTiles = 4096;
constexpr std::int64_t kMaxTiles = 4096;
constexpr float kMaxBoxPixels = 4096.0f * static_cast<float>(assets::kTileSize);
constexpr std::int64_t kMaxHitPoints = 1000000000;

// "file/mapdata/map" + number + ".csv"
std::string MapFilePath(int mapNumber);

// Reads one map file into `map` (expected empty). Creates the map's blocks, which `map` owns.
bool ReadMapFile(const std::string& path, CMapData& map, std::string& error);
// The same from the file's text; `path` only names the file in `error`.
bool ParseMapFile(const std::string& path, const std::string& text, CMapData& map,
                  std::string& error);

// Appends the enemy table's rows to `table`, each naming its image sheet; no picture is loaded.
// A missing file is a table with no rows.
bool ReadEnemyTable(const std::string& path, EnemyDataTable& table, std::string& error);
bool ParseEnemyTable(const std::string& path, const std::string& text, EnemyDataTable& table,
                     std::string& error);
