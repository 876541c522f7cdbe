// The enemy-table reader.
#include "objects/AssetCatalogue.h"
#include "stage/CsvFile.h"
#include "stage/StageReaders.h"

namespace {

bool BuildEnemyTable(const CCsvFile& csv, const std::string& path, EnemyDataTable& table,
                     std::string& error) {
    // Row 0 is the heading; every row after it needs its five fields before anything is built.
    for (std::size_t row = 1; row < csv.RowCount(); ++row) {
        if (csv.FieldCount(row) < 5) {
            error = path + ": row " + std::to_string(row) +
                    ": an enemy kind needs 5 fields, found " + std::to_string(csv.FieldCount(row));
            return false;
        }
    }
    for (std::size_t row = 1; row < csv.RowCount(); ++row) {
        CEnemyData kind;
        kind.name = csv.GetWord(row, 0);
        kind.width = csv.GetFloat(row, 1);
        kind.height = csv.GetFloat(row, 2);
        kind.hp = csv.GetInt(row, 3);
        kind.image = assets::kEnemySheetFolder + csv.GetWord(row, 4);
        table.push_back(kind);
    }
    return true;
}

} // namespace

bool ReadEnemyTable(const std::string& path, EnemyDataTable& table, std::string& error) {
    CCsvFile csv;
    csv.Read(path, ",");
    return BuildEnemyTable(csv, path, table, error);
}

bool ParseEnemyTable(const std::string& path, const std::string& text, EnemyDataTable& table,
                     std::string& error) {
    CCsvFile csv;
    csv.ReadText(text, ",");
    return BuildEnemyTable(csv, path, table, error);
}
