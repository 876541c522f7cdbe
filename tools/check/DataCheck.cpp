/*
 * Checks the game's data and collects what is wrong with it as a list of findings, each either a
 * problem or a milder note. Pictures, sounds and the font are looked at on their own, while the
 * enemy table and the maps are also kept in memory, because later steps compare them with each
 * other. Those later steps cover enemy placement, exits and whether each map can be reached, so
 * they have to run after the table and the maps are read. A failed step adds a finding and lets
 * the rest go on. Files are parsed with the game's own readers and then read again as raw rows, so
 * that a finding can name the row and quote the text as written.
 */
#include "tools/check/DataCheck.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "enemies/Behaviours.h"
#include "objects/AssetCatalogue.h"
#include "platform/Platform.h"
#include "platform/tools/DataProbe.h"
#include "stage/Block.h"
#include "stage/CsvFile.h"
#include "stage/FrameCost.h"
#include "stage/StageReaders.h"
#include "tools/check/EnemyLint.h"

namespace {

using assets::kEnemyTable;
using assets::kFontFamily;
using assets::kFontFile;
using assets::kPlayerHeight;
using assets::kPlayerWidth;
constexpr int kMapCount = assets::kMapCount;
constexpr int kTile = assets::kTileSize;
// The order is shared by `nextmap` and by file rows 1 to 4. Left and right must stay at 0 and 1,
// because CheckExits finds the opposite side as 1 - side.
const char* const kExitNames[4] = {"left", "right", "top", "bottom"};

struct SPicture {
    std::string path;
    int width; // 0: any size
    int height;
};

// Every picture of the catalogue but the enemies' sheets, which the enemy table names.
std::vector<SPicture> FixedPictures() {
    std::vector<SPicture> list;
    auto add = [&list](const assets::SPicture& picture) {
        list.push_back({picture.path, picture.width, picture.height});
    };
    add(assets::kPlayerSheet);
    add(assets::kBlockPicture);
    add(assets::kDeathEffectSheet);
    for (const assets::SPicture& picture : assets::kItemPictures) {
        add(picture);
    }
    for (const assets::SPicture& picture : assets::kBulletPictures) {
        add(picture);
    }
    for (const assets::SPicture& picture : assets::kScreenPictures) {
        add(picture);
    }
    return list;
}

// Position is the top left corner and y grows downwards, so top + height is the lower edge.
struct SBox {
    float left, top, width, height;
};

// The strict overlap of the game's hit test: touching edges do not count.
bool Overlaps(const SBox& a, const SBox& b) {
    // With a block from x 0 to 40 and a box starting at x 40, 0 + 40 > 40 is false, so they do not
    // overlap. This is what lets a player rest on a block without being inside it. A box of no
    // size still overlaps one that strictly surrounds it.
    return a.left + a.width > b.left && b.left + b.width > a.left && a.top + a.height > b.top &&
           b.top + b.height > a.top;
}

// Takes the player's centre, which is how arrivals and standing heights are expressed here, and
// gives the box around it.
SBox PlayerAt(float x, float y) {
    return {x - kPlayerWidth / 2, y - kPlayerHeight / 2, kPlayerWidth, kPlayerHeight};
}

// One map as the game reads it, with the file rows its exits, blocks and enemies came from.
struct SMap {
    // Stays false when the map's reader fails; the checks look at it before they rely on `data`.
    bool read = false;
    std::string path;
    CMapData data;
    // blockRows[i] is the file row of data.blocks[i], and enemyRows[i] that of data.edata[i].
    // Findings depend on this pairing to name the right row.
    std::vector<std::size_t> blockRows;
    std::vector<std::size_t> enemyRows;
    // Plain copies of the blocks' rectangles, in the same order as data.blocks, for the overlap
    // tests.
    std::vector<SBox> blocks;
};

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t';
}

// Whether a cell is a plain number as written: blanks, a sign, digits (with a decimal part when
// `decimal`), blanks. The game's reading stops at the first other character and keeps what came
// before it, so "40abc" is 40 and "4e1" is 4 where a whole number is meant.
bool PlainNumber(const std::string& cell, bool decimal) {
    std::size_t i = 0;
    while (i < cell.size() && IsBlankChar(cell[i])) {
        ++i;
    }
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) {
        ++i;
    }
    // Counts digits on both sides of the point together, so ".5" and "5." pass as decimals while
    // ".", "-" and an empty cell do not.
    std::size_t digits = 0;
    while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') {
        ++i;
        ++digits;
    }
    if (decimal && i < cell.size() && cell[i] == '.') {
        ++i;
        while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    while (i < cell.size() && IsBlankChar(cell[i])) {
        ++i;
    }
    // Reaching the end of the cell is what rejects trailing text: "40abc" stops at index 2 of 5. A
    // point in a whole number cell stops it the same way, so "4.5" fails there.
    return digits > 0 && i == cell.size();
}

// One cell to test within a row: where it is, how a finding should call it, and whether a fraction
// is allowed.
struct SNumberCell {
    std::size_t column;
    const char* what; // "the block's x"
    bool decimal;
};

// Holds the findings and the data that the steps share. An object is good for one Run, since
// findings and map rows are appended and never cleared.
class CChecker {
  public:
    explicit CChecker(int enemyFrames) : enemyFrames_(enemyFrames) {}

    // CheckEnemyTable has to come before CheckPlacements and CheckEnemiesStay, which use its
    // table, and ReadMaps before the four steps after it. The findings come out in the order of
    // the steps.
    std::vector<SFinding> Run() {
        CheckPictures();
        CheckSounds();
        CheckFont();
        CheckEnemyTable();
        ReadMaps();
        CheckPlacements();
        CheckEnemiesStay();
        CheckExits();
        CheckReach();
        return findings_;
    }

  private:
    // The flag that starts a finding is true for a problem and false for a note.
    void Problem(const std::string& line) { findings_.push_back({true, line}); }
    void Note(const std::string& line) { findings_.push_back({false, line}); }

    // Reports a missing file itself, so a caller only has to stop on false.
    bool Present(const std::string& path) {
        if (!data_probe::Exists(path.c_str())) {
            Problem(path + ": missing");
            return false;
        }
        return true;
    }

    // A picture that decodes, at its fixed size when it has one; `where` names who asks for it.
    void CheckPicture(const std::string& path, int width, int height, const std::string& where) {
        if (!data_probe::Exists(path.c_str())) {
            Problem(where + path + ": missing");
            return;
        }
        int w = 0;
        int h = 0;
        std::string error;
        if (!data_probe::InspectPicture(path.c_str(), w, h, error)) {
            Problem(where + path + ": cannot be decoded: " + error);
            return;
        }
        // A width of 0 turns off the test of the height as well.
        if (width > 0 && (w != width || h != height)) {
            Problem(where + path + ": " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels, must be " + std::to_string(width) + " x " + std::to_string(height));
        }
    }

    // A problem for each of `cells` in `row` that is not a plain number, with what the game
    // reads from it.
    void CheckNumbers(const std::string& path, const CCsvFile& csv, std::size_t row,
                      std::initializer_list<SNumberCell> cells) {
        for (const SNumberCell& cell : cells) {
            // A row too short to have the cell is passed over without a finding here.
            if (cell.column >= csv.FieldCount(row)) {
                continue;
            }
            const std::string text = csv.GetString(row, cell.column);
            if (PlainNumber(text, cell.decimal)) {
                continue;
            }
            std::string read;
            // The value shown comes from the same conversions that CCsvFile offers for reading,
            // not from a second parser, so for a whole number cell holding "4e1" the message says
            // it is read as 4.
            if (cell.decimal) {
                char number[32];
                // %g drops needless zeros, giving 40 where std::to_string would give 40.000000.
                // Its six significant digits fit easily in 32 characters.
                std::snprintf(number, sizeof number, "%g",
                              static_cast<double>(csv.GetFloat(row, cell.column)));
                read = number;
            } else {
                read = std::to_string(csv.GetWholeNumber(row, cell.column));
            }
            Problem(path + ": row " + std::to_string(row) + ": " + cell.what + " \"" + text +
                    "\" is read as " + read +
                    (cell.decimal ? " (want a number)" : " (want a whole number)"));
        }
    }

    void CheckMapNumbers(const std::string& path, const CCsvFile& csv) {
        CheckNumbers(path, csv, 0, {{1, "the width", false}});
        static const char* const kExitCells[4][3] = {
            {"the left exit's map", "the left exit's x", "the left exit's y"},
            {"the right exit's map", "the right exit's x", "the right exit's y"},
            {"the top exit's map", "the top exit's x", "the top exit's y"},
            {"the bottom exit's map", "the bottom exit's x", "the bottom exit's y"}};
        // Rows 1 to 4 are the exits in the order of kExitNames, hence row - 1 as the index.
        for (std::size_t row = 1; row <= 4; ++row) {
            const auto& names = kExitCells[row - 1];
            CheckNumbers(path, csv, row,
                         {{1, names[0], false}, {2, names[1], false}, {3, names[2], false}});
        }
        // Rows from 6 on start with a keyword that decides which cells are numbers. Rows with
        // another keyword are not tested.
        for (std::size_t row = 6; row < csv.RowCount(); ++row) {
            const std::string keyword = csv.GetWord(row, 0);
            if (keyword == "block") {
                CheckNumbers(path, csv, row,
                             {{1, "the block's x", false},
                              {2, "the block's y", false},
                              {3, "the block's width", false},
                              {4, "the block's height", false}});
            } else if (keyword == "enemy") {
                CheckNumbers(path, csv, row,
                             {{1, "the enemy's x", false}, {2, "the enemy's y", false}});
            }
        }
    }

    void CheckPictures() {
        for (const SPicture& picture : FixedPictures()) {
            CheckPicture(picture.path, picture.width, picture.height, "");
        }
    }

    void CheckSounds() {
        for (const assets::SSound& sound : assets::kSounds) {
            const char* path = sound.path;
            if (!Present(path)) {
                continue;
            }
            double seconds = 0.0;
            std::string error;
            if (!data_probe::InspectSound(path, seconds, error)) {
                // rfind from position 0 only matches at the start, so this asks whether the error
                // begins with that phrase. Such an error already says what is wrong and goes out
                // without "cannot be decoded". The phrase has to stay the same as the probe's
                // wording.
                const bool cut = error.rfind("the file is cut short", 0) == 0;
                Problem(std::string(path) + (cut ? ": " : ": cannot be decoded: ") + error);
            }
        }
    }

    void CheckFont() {
        if (!Present(kFontFile)) {
            return;
        }
        std::vector<std::string> families;
        std::string error;
        if (!data_probe::InspectFontFamilies(kFontFile, families, error)) {
            Problem(std::string(kFontFile) + ": cannot be read: " + error);
            return;
        }
        // One exact match among the families in the file is enough.
        for (const std::string& family : families) {
            if (family == kFontFamily) {
                return;
            }
        }
        // Builds the list for the message with quotes and commas, such as "A", "B", and stays
        // empty when the file has no family.
        std::string found;
        for (const std::string& family : families) {
            found += (found.empty() ? "\"" : ", \"") + family + "\"";
        }
        Problem(std::string(kFontFile) + ": no font family named \"" + kFontFamily + "\" (it has " +
                (found.empty() ? "none" : found) + ")");
    }

    void CheckEnemyTable() {
        if (!Present(kEnemyTable)) {
            return;
        }
        CCsvFile csv;
        csv.Read(kEnemyTable, ",");
        // Tested before the real reader runs, so that an empty file gets this message and is
        // reported once.
        if (csv.RowCount() == 0) {
            Problem(std::string(kEnemyTable) + ": empty, not even a heading row");
            return;
        }
        std::string error;
        if (!ReadEnemyTable(kEnemyTable, table_, error)) {
            Problem(error);
            return;
        }
        // Set only after the reader succeeds. An early return leaves it false, and the steps that
        // need the table then hold back.
        tableRead_ = true;
        // Starts at 1 because row 0 is the heading.
        for (std::size_t row = 1; row < csv.RowCount(); ++row) {
            CheckNumbers(kEnemyTable, csv, row,
                         {{1, "the box width", true},
                          {2, "the box height", true},
                          {3, "the hit points", false}});
        }
        for (std::size_t i = 0; i < table_.size(); ++i) {
            // The heading also shifts the entries by one: table_[0] comes from row 1. This holds
            // as long as the reader makes one entry for each row after the heading, in order.
            const std::size_t row = i + 1;
            const std::string where =
                std::string(kEnemyTable) + ": row " + std::to_string(row) + ": ";
            CheckPicture(table_[i].image, assets::kEnemySheet.width, assets::kEnemySheet.height,
                         where);
            if (table_[i].width <= 0.0f || table_[i].height <= 0.0f || table_[i].hp <= 0) {
                Problem(where + "\"" + table_[i].name + "\" needs a box and hit points above 0");
            }
            // Looks only at earlier entries, so each pair is noted once, at the later row. A name
            // on rows 1, 2 and 3 gives one note for row 2 and two for row 3.
            for (std::size_t j = 0; j < i; ++j) {
                if (table_[j].name == table_[i].name) {
                    Note(where + "\"" + table_[i].name + "\" repeats row " + std::to_string(j + 1) +
                         "; the game takes the last of them");
                }
            }
        }
    }

    // Fills maps_ for the later steps. A map whose reader fails is reported and left with `read`
    // false, while one that is only too costly for a frame still counts as read.
    void ReadMaps() {
        for (int n = 0; n < kMapCount; ++n) {
            SMap& map = maps_[n];
            map.path = MapFilePath(n);
            std::string error;
            if (!ReadMapFile(map.path, map.data, error)) {
                Problem(error);
                continue;
            }
            map.read = true;
            const std::string slow = FrameCostProblem(map.path, map.data);
            if (!slow.empty()) {
                Problem(slow);
            }
            // Read a second time as raw rows, to test the numbers as written and to learn which
            // row each block and enemy came from.
            CCsvFile csv;
            csv.Read(map.path, ",");
            CheckMapNumbers(map.path, csv);
            // The test for keywords here must agree with the map reader's. If one of them accepted
            // a row that the other skipped, later findings would name the wrong rows.
            for (std::size_t row = 6; row < csv.RowCount(); ++row) {
                const std::string keyword = csv.GetWord(row, 0);
                if (keyword == "block") {
                    map.blockRows.push_back(row);
                } else if (keyword == "enemy") {
                    map.enemyRows.push_back(row);
                } else if (!keyword.empty() && (keyword == "Block" || keyword == "Enemy" ||
                                                keyword == "BLOCK" || keyword == "ENEMY")) {
                    Note(map.path + ": row " + std::to_string(row) + ": \"" + keyword +
                         "\" is not a keyword (they are lower case); the game ignores the row");
                }
            }
            for (std::size_t i = 0; i < map.data.blocks.size(); ++i) {
                const CBlock& b = *map.data.blocks[i];
                map.blocks.push_back({b.left, b.top, b.width, b.height});
                // Only a note, and the block stays in map.blocks for the overlap tests.
                if (b.width <= 0.0f || b.height <= 0.0f) {
                    Note(map.path + ": row " + std::to_string(map.blockRows[i]) +
                         ": a block of no size");
                }
            }
        }
    }

    void CheckPlacements() {
        // A single note stands in for what would otherwise be a complaint about each enemy on each
        // map.
        if (!tableRead_) {
            Note("enemy names not checked: there is no enemy table to check them against");
            return;
        }
        for (SMap& map : maps_) {
            if (!map.read) {
                continue;
            }
            for (std::size_t i = 0; i < map.data.edata.size(); ++i) {
                const CMapData::SEdata& e = map.data.edata[i];
                const std::string where =
                    map.path + ": row " + std::to_string(map.enemyRows[i]) + ": ";
                bool inTable = false;
                for (const CEnemyData& kind : table_) {
                    // Names are compared exactly, capitals included.
                    inTable = inTable || kind.name == e.name;
                }
                if (!inTable) {
                    Problem(where + "no enemy kind named \"" + e.name + "\" in " + kEnemyTable);
                } else if (FindBehaviour(e.name) == nullptr) {
                    Note(where + "\"" + e.name + "\" has no behaviour: it stands where it lands");
                }
                // Both edges count as inside: x may be 0 or the full width. The height is not
                // tested.
                if (e.x < 0.0f || e.x > static_cast<float>(map.data.width)) {
                    Note(where + "\"" + e.name + "\" is placed outside the map");
                }
            }
        }
    }

    void CheckEnemiesStay() {
        // The watch needs the enemy table, and a frame count of 0 or less switches it off.
        if (!tableRead_ || enemyFrames_ <= 0) {
            return;
        }
        for (const SMap& map : maps_) {
            // A map too costly for a frame is reported already, and watching it would take hours.
            if (!map.read || !FrameCostProblem(map.path, map.data).empty()) {
                continue;
            }
            // Gives one entry per placed enemy, in the order of edata. A negative entry means the
            // enemy did not leave within the frames watched; 0 or more is the frame count
            // reported.
            const std::vector<int> left = FramesUntilEnemiesLeave(map.data, table_, enemyFrames_);
            for (std::size_t i = 0; i < left.size(); ++i) {
                if (left[i] >= 0) {
                    Problem(map.path + ": row " + std::to_string(map.enemyRows[i]) + ": \"" +
                            map.data.edata[i].name + "\" leaves the map after " +
                            std::to_string(left[i]) + " frames with nobody near");
                }
            }
        }
    }

    bool InsideBlock(const SMap& map, const SBox& box) const {
        for (const SBox& block : map.blocks) {
            if (Overlaps(box, block)) {
                return true;
            }
        }
        return false;
    }

    // The heights at which a player can stand at one side edge of a map: its centre when resting
    // on each block under the edge's outermost 15 pixels.
    std::vector<float> StandingHeights(const SMap& map, bool rightEdge) const {
        // `inner` is the player's centre when its side just touches the map's edge, half a width
        // in from it.
        const float edge = rightEdge ? static_cast<float>(map.data.width) : 0.0f;
        const float inner = rightEdge ? edge - kPlayerWidth / 2 : edge + kPlayerWidth / 2;
        std::vector<float> heights;
        for (const SBox& block : map.blocks) {
            // The block must lie under `inner` and the player must fit there. For a top at 400 and
            // a player 60 high, the centre would be 370 and the feet exactly at 400, which only
            // touches the block, so the block stood on does not rule itself out. Another block in
            // the same space does.
            if (block.left <= inner && block.left + block.width >= inner && block.top > 0.0f &&
                !InsideBlock(map, PlayerAt(inner, block.top - kPlayerHeight / 2))) {
                heights.push_back(block.top - kPlayerHeight / 2);
            }
        }
        return heights;
    }

    // Tests each exit for its target, its arrival point and, for the sides, the way back. The
    // range of the map number is tested first because it is then used as an index into maps_.
    void CheckExits() {
        for (int n = 0; n < kMapCount; ++n) {
            const SMap& map = maps_[n];
            if (!map.read) {
                continue;
            }
            for (int side = 0; side < 4; ++side) {
                const CMapData::SNextMap& exit = map.data.nextmap[side];
                const std::string where = map.path + ": row " + std::to_string(side + 1) +
                                          ": the " + kExitNames[side] + " exit ";
                if (exit.mapnum < 0 || exit.mapnum >= kMapCount) {
                    Problem(where + "leads to map " + std::to_string(exit.mapnum) +
                            "; the maps are 0 to 24");
                    continue;
                }
                const SMap& target = maps_[exit.mapnum];
                // The target's own failure was reported when it was read, and without its data
                // there is nothing to compare.
                if (!target.read) {
                    continue;
                }
                // In 64 bits: the reader holds arrivals within its limits, and this keeps the
                // product exact whatever it was given.
                const float x = static_cast<float>(static_cast<std::int64_t>(exit.x) * kTile);
                const float y = static_cast<float>(static_cast<std::int64_t>(exit.y) * kTile);
                const std::string tiles =
                    "(" + std::to_string(exit.x) + ", " + std::to_string(exit.y) + ")";
                // Compared in pixels but reported in tiles, the unit the file uses. Arriving
                // exactly on either edge is allowed.
                if (x < 0.0f || x > static_cast<float>(target.data.width)) {
                    Problem(where + "arrives at x " + std::to_string(exit.x) + ", outside map " +
                            std::to_string(exit.mapnum) + " (0 to " +
                            std::to_string(target.data.width / kTile) + " tiles)");
                    continue;
                }
                // Top and bottom exits use both coordinates of the arrival, so one fixed spot is
                // tested. They are not tested for a way back.
                if (side >= 2) {
                    if (y < 0.0f || y > kScreenHeight) {
                        Problem(where + "arrives at y " + std::to_string(exit.y) +
                                ", outside map " + std::to_string(exit.mapnum) +
                                " (0 to 15 tiles)");
                    } else if (InsideBlock(target, PlayerAt(x, y))) {
                        Problem(where + "arrives inside a block of map " +
                                std::to_string(exit.mapnum) + " at " + tiles);
                    }
                    continue;
                }
                // Left and right exits keep the height at which the player left.
                for (float height : StandingHeights(map, side == 1)) {
                    if (InsideBlock(target, PlayerAt(x, height))) {
                        Problem(where + "puts a player who leaves standing at y " +
                                std::to_string(static_cast<int>(height)) +
                                " inside a block of map " + std::to_string(exit.mapnum) + " at x " +
                                std::to_string(exit.x));
                        // One blocked height is enough to report the exit.
                        break;
                    }
                }
                if (exit.mapnum != n) {
                    // The opposite side of the target: if map 3's right exit (side 1) leads to map
                    // 4, then map 4's left exit (side 0) is expected to lead to 3. A one-way
                    // passage is only noted, and an exit back into its own map is not looked at.
                    const CMapData::SNextMap& back = target.data.nextmap[1 - side];
                    if (back.mapnum != n) {
                        Note(where + "leads to map " + std::to_string(exit.mapnum) + ", whose " +
                             kExitNames[1 - side] + " exit leads to map " +
                             std::to_string(back.mapnum) + ", not back here");
                    }
                }
            }
        }
    }

    // Walks breadth first from map 0 along the exits and reports the maps it never meets. It
    // follows the exits as written, without asking whether a player can get to that edge.
    void CheckReach() {
        // One unread map could hold the only way to others, so the whole step is given up rather
        // than report maps as cut off by mistake.
        for (const SMap& map : maps_) {
            if (!map.read) {
                Note("reach not checked: " + map.path +
                     " could not be read, so its exits are unknown");
                return;
            }
        }
        bool reached[kMapCount] = {};
        std::deque<int> queue = {0};
        reached[0] = true;
        while (!queue.empty()) {
            const int n = queue.front();
            queue.pop_front();
            if (!maps_[n].read) {
                continue;
            }
            for (const CMapData::SNextMap& exit : maps_[n].data.nextmap) {
                // A map is marked when it is queued, not when it is taken out, so it enters the
                // queue at most once and the walk ends even where exits form loops. Map numbers
                // out of range are skipped, since CheckExits reports them.
                if (exit.mapnum >= 0 && exit.mapnum < kMapCount && !reached[exit.mapnum]) {
                    reached[exit.mapnum] = true;
                    queue.push_back(exit.mapnum);
                }
            }
        }
        for (int n = 0; n < kMapCount; ++n) {
            if (!reached[n]) {
                Problem(maps_[n].path + ": no way leads here from map 0");
            }
        }
    }

    // How many frames CheckEnemiesStay watches each map.
    int enemyFrames_;
    std::vector<SFinding> findings_;
    // To be relied on only while tableRead_ is true.
    EnemyDataTable table_;
    bool tableRead_ = false;
    // The index is the map's number, so an exit's mapnum leads straight to its target once its
    // range is tested.
    SMap maps_[kMapCount];
};

} // namespace

// Builds a new checker for each call, so nothing carries over between calls. An empty result means
// that no step had anything to report.
std::vector<SFinding> CheckDataFolder(int enemyFrames) {
    CChecker checker(enemyFrames);
    return checker.Run();
}
