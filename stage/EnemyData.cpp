// The enemy-table reader.
#include "objects/AssetCatalogue.h"
#include "stage/CsvFile.h"
#include "stage/StageReaders.h"

namespace {

// Checks all rows before adding the first, so on false the table is as it was. On success the
// kinds are appended to what the table already holds.
bool BuildEnemyTable(const CCsvFile& csv, const std::string& path, EnemyDataTable& table,
                     std::string& error) {
    // Row 0 is the heading; every row after it needs its five fields, within the limits, before
    // anything is built.
    for (std::size_t row = 1; row < csv.RowCount(); ++row) {
        // Split drops empty fields, so a cell left blank shows up here as a row that is too short.
        if (csv.FieldCount(row) < 5) {
            error = path + ": row " + std::to_string(row) +
                    ": an enemy kind needs 5 fields, found " + std::to_string(csv.FieldCount(row));
            return false;
        }
        // Rows count from 0 and skip empty lines, so the number can be lower than the line's place
        // in the file.
        const std::string where = path + ": row " + std::to_string(row) + ": ";
        const char* const sizes[2] = {"box width", "box height"};
        for (std::size_t column = 1; column <= 2; ++column) {
            const float pixels = csv.GetFloat(row, column);
            // Comparisons with NaN are false, so the test is written as a negated "within range";
            // strtod does accept the text "nan".
            if (!(pixels >= -kMaxBoxPixels && pixels <= kMaxBoxPixels)) { // NaN too
                error = where + "the " + sizes[column - 1] + " is " + csv.GetWord(row, column) +
                        " pixels, must be -131072 to 131072";
                return false;
            }
        }
        // Checked at 64 bits because GetInt keeps only the low 32: 4294967297 would otherwise pass
        // as 1.
        const std::int64_t hp = csv.GetWholeNumber(row, 3);
        if (hp < -kMaxHitPoints || hp > kMaxHitPoints) {
            error = where + "the hit points are " + std::to_string(hp) + ", must be " +
                    std::to_string(-kMaxHitPoints) + " to " + std::to_string(kMaxHitPoints);
            return false;
        }
    }
    for (std::size_t row = 1; row < csv.RowCount(); ++row) {
        CEnemyData kind;
        // GetWord takes the first word only, so spaces around the name or the file name do not
        // become part of them.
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

// path only labels the messages here; no file is opened.
bool ParseEnemyTable(const std::string& path, const std::string& text, EnemyDataTable& table,
                     std::string& error) {
    CCsvFile csv;
    csv.ReadText(text, ",");
    return BuildEnemyTable(csv, path, table, error);
}
