// The map-file reader.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "objects/AssetCatalogue.h"
#include "stage/Block.h"
#include "stage/CsvFile.h"
#include "stage/StageReaders.h"

#include "platform/Platform.h"

namespace {

// Row 0 holds the width, rows 1 to 4 the exits and row 5 a heading, which is not read.
constexpr std::size_t kFirstObjectRow = 6;

// Tiles to pixels as a 32-bit product; data large enough to overflow wraps instead of
// being undefined.
std::int32_t TilesToPixels(std::int32_t tiles) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(tiles) *
                                     static_cast<std::uint32_t>(assets::kTileSize));
}

std::string RowError(const std::string& path, std::size_t row, const char* what, std::size_t needed,
                     std::size_t found) {
    return path + ": row " + std::to_string(row) + ": " + what + " needs " +
           std::to_string(needed) + " fields, found " + std::to_string(found);
}

// Whether the whole number in each of `columns` of `row` is within `kMaxTiles` either way; the
// first that is not is named in `error`, as "`what`'s `name`".
bool CheckTiles(const CCsvFile& csv, const std::string& path, std::size_t row,
                const std::string& what,
                std::initializer_list<std::pair<std::size_t, const char*>> columns,
                std::string& error) {
    for (const auto& column : columns) {
        // Read at 64 bits, before GetInt narrows it: 4294967296 would become 0 there and pass the
        // limits unnoticed.
        const std::int64_t tiles = csv.GetWholeNumber(row, column.first);
        if (tiles < -kMaxTiles || tiles > kMaxTiles) {
            error = path + ": row " + std::to_string(row) + ": " + what + "'s " + column.second +
                    " is " + std::to_string(tiles) + " tiles, must be " +
                    std::to_string(-kMaxTiles) + " to " + std::to_string(kMaxTiles);
            return false;
        }
    }
    return true;
}

// Checks that every cell the reader will ask for is there and within the limits.
bool CheckMapCells(const CCsvFile& csv, const std::string& path, std::string& error) {
    // Comes first because the checks below report on rows 0 to 4 as if they were there.
    if (csv.RowCount() < kFirstObjectRow) {
        error = path + ": " + std::to_string(csv.RowCount()) +
                " rows, a map needs at least 6 (width, four exits, one heading row)";
        return false;
    }
    // The width is in field 1; field 0 is not looked at.
    if (csv.FieldCount(0) < 2) {
        error = RowError(path, 0, "the width", 2, csv.FieldCount(0));
        return false;
    }
    const std::int64_t width = csv.GetWholeNumber(0, 1);
    if (width < 1 || width > kMaxMapWidthTiles) {
        error = path + ": row 0: the map is " + std::to_string(width) +
                " tiles wide, must be 1 to " + std::to_string(kMaxMapWidthTiles);
        return false;
    }
    for (std::size_t row = 1; row <= 4; ++row) {
        // Four fields cover the indices 1 to 3 that BuildMap reads for an exit.
        if (csv.FieldCount(row) < 4) {
            error = RowError(path, row, "the exit", 4, csv.FieldCount(row));
            return false;
        }
        if (!CheckTiles(csv, path, row, std::string("the ") + kExitEdges[row - 1] + " exit",
                        {{2, "x"}, {3, "y"}}, error)) {
            return false;
        }
    }
    for (std::size_t row = kFirstObjectRow; row < csv.RowCount(); ++row) {
        // Rows with other keywords are neither checked nor built. The keywords here must stay the
        // same as those in BuildMap, or it would read cells nobody has checked.
        const std::string keyword = csv.GetWord(row, 0);
        if (keyword == "block") {
            if (csv.FieldCount(row) < 5) {
                error = RowError(path, row, "a block", 5, csv.FieldCount(row));
                return false;
            }
            if (!CheckTiles(csv, path, row, "the block",
                            {{1, "x"}, {2, "y"}, {3, "width"}, {4, "height"}}, error)) {
                return false;
            }
        }
        if (keyword == "enemy") {
            // The fourth field is the enemy's name, which BuildMap takes from index 3.
            if (csv.FieldCount(row) < 4) {
                error = RowError(path, row, "an enemy", 4, csv.FieldCount(row));
                return false;
            }
            if (!CheckTiles(csv, path, row, "the enemy", {{1, "x"}, {2, "y"}}, error)) {
                return false;
            }
        }
    }
    return true;
}

// Checks the whole table before touching map, so a refused file leaves it unchanged. The exits,
// blocks and enemies are appended, so the caller should pass a map that has none yet.
bool BuildMap(const CCsvFile& csv, const std::string& path, CMapData& map, std::string& error) {
    if (!CheckMapCells(csv, path, error)) {
        return false;
    }

    // CheckMapCells has limited the width to 1 to kMaxMapWidthTiles, so narrowing it to 32 bits
    // happens after the range is known.
    map.width = TilesToPixels(csv.GetInt(0, 1));
    for (std::size_t row = 1; row <= 4; ++row) {
        CMapData::SNextMap exit;
        exit.mapnum = csv.GetInt(row, 1);
        // Exit positions stay in tiles, unlike the width, blocks and enemies, which are turned
        // into pixels here.
        exit.x = csv.GetInt(row, 2);
        exit.y = csv.GetInt(row, 3);
        map.nextmap.push_back(exit);
    }
    for (std::size_t row = kFirstObjectRow; row < csv.RowCount(); ++row) {
        // The keyword is the first word of field 0, exact and case-sensitive; a row of
        // separators alone has no field 0 and reads as an empty word, so it is ignored.
        const std::string keyword = csv.GetWord(row, 0);
        if (keyword == "block") {
            map.blocks.push_back(
                std::make_unique<CBlock>(static_cast<float>(TilesToPixels(csv.GetInt(row, 1))),
                                         static_cast<float>(TilesToPixels(csv.GetInt(row, 2))),
                                         static_cast<float>(TilesToPixels(csv.GetInt(row, 3))),
                                         static_cast<float>(TilesToPixels(csv.GetInt(row, 4)))));
        }
        if (keyword == "enemy") {
            CMapData::SEdata placement;
            // The name is taken unconverted and is not compared with the enemy table here, so an
            // unknown kind does not make the map fail.
            placement.name = csv.GetString(row, 3); // the whole field, spaces and all
            placement.x = static_cast<float>(TilesToPixels(csv.GetInt(row, 1)));
            placement.y = static_cast<float>(TilesToPixels(csv.GetInt(row, 2)));
            map.edata.push_back(placement);
        }
    }
    return true;
}

} // namespace

// Map 3 gives the prefix followed by "3.csv"; the number is not padded with zeros.
std::string MapFilePath(int mapNumber) {
    return assets::kMapFilePrefix + std::to_string(mapNumber) + ".csv";
}

bool ReadMapFile(const std::string& path, CMapData& map, std::string& error) {
    // Asked before reading so that a missing file and one that cannot be opened get different
    // messages.
    if (FileSize(path.c_str()) < 0) {
        error = path + ": the map file is missing";
        return false;
    }
    CCsvFile csv;
    if (!csv.Read(path, ",")) {
        error = path + ": the map file cannot be read";
        return false;
    }
    return BuildMap(csv, path, map, error);
}

// Runs the same checks and building as ReadMapFile on text already in memory; path serves only to
// name the map in error.
bool ParseMapFile(const std::string& path, const std::string& text, CMapData& map,
                  std::string& error) {
    CCsvFile csv;
    csv.ReadText(text, ",");
    return BuildMap(csv, path, map, error);
}
