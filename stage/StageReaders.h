// Readers for the stage data files: the map files and the enemy table.
//
// Both check every cell they need before they build anything, so bad data never leaves half a
// map behind. On bad data they return false and leave one line in `error`, naming the file and
// the row, e.g. "file/mapdata/map7.csv: row 3: the exit needs 4 fields, found 2".
#pragma once

#include <string>

#include "stage/EnemyData.h"
#include "stage/MapData.h"

// "file/mapdata/map" + number + ".csv"
std::string MapFilePath(int mapNumber);

// Reads one map file into `map` (expected empty). Creates the map's blocks, which `map` owns.
bool ReadMapFile(const std::string& path, CMapData& map, std::string& error);

// Appends the enemy table's rows to `table`, each with its own new image sheet. A missing file is
// a table with no rows.
bool ReadEnemyTable(const std::string& path, EnemyDataTable& table, std::string& error);
