/*
 * Feeds map and enemy-table text to the stage parsers and checks the data or the single error line
 * that comes back. MapReader works on text alone, while MapFiles writes the same kind of text to a
 * scratch folder and reads it through the platform. Rows are numbered from 0 with empty lines left
 * out, and empty fields are dropped before columns are counted, so the expected row numbers and
 * shifted columns follow from both rules. A refused text must leave its result empty, even when
 * earlier rows were good.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "StageSupport.h"
#include "stage/Block.h"
#include "stage/FrameCost.h"
#include "stage/StageReaders.h"

namespace {

// Rows 0 to 5 of a well-formed map: 30 tiles wide, exits to maps 1..4.
const std::string kHead = "width,30\r\n"
                          "left,1,2,3\r\n"
                          "right,2,4,5\r\n"
                          "top,3,6,7\r\n"
                          "bottom,4,8,9\r\n"
                          "objects\r\n";

// The readers parse text without the platform; MapFiles below reads the same through it.
class MapReader : public ::testing::Test {
  protected:
    // The path only labels error lines here, since the text is passed in. GoogleTest builds a new
    // fixture for each test, so map, table and error start empty.
    bool Read(const std::string& text) { return ParseMapFile(MapFilePath(7), text, map, error); }

    CMapData map;
    EnemyDataTable table;
    std::string error;
};

// The blank lines between the head rows take no row number, so the exits are still found at rows 1
// to 4 and the objects begin at row 6.
TEST_F(MapReader, ReadsWidthExitsBlocksAndPlacements) {
    ASSERT_TRUE(Read("width,30,ignored\r\n\r\n"
                     "left,1,2,3\r\nright,2,4,5\r\n\r\ntop,3,6,7\r\nbottom,4,8,9,ignored\r\n"
                     "objects\r\n"
                     "\r\n"
                     "block,0,14,20,1\r\n"
                     "enemy,10,13,teki1\r\n"
                     "Block,1,1,1,1\r\n"             // not a keyword: ignored
                     "block extra words,2,3,4,5\r\n" // the first word decides
                     ",,,\r\n"                       // no fields: ignored
                     "tree,1,2,3,4\r\n"
                     "enemy,5,,6,teki2\r\n"       // the empty column shifts the rest left
                     "enemy,1,2,boss ,more\r\n")) // the whole field is the name
        << error;

    // Tiles become pixels at 32 to a tile, so 30 tiles give 960. The surplus field after the width
    // has no effect.
    EXPECT_EQ(map.width, 30 * 32);
    // A file row gives the map number first, then x and y, but the struct holds the number last:
    // left,1,2,3 becomes {2, 3, 1}. Exit positions stay in tiles, unlike block and enemy
    // positions.
    const CMapData::SNextMap expectedExits[4] = {{2, 3, 1}, {4, 5, 2}, {6, 7, 3}, {8, 9, 4}};
    // This must be an ASSERT, because the loop would index past the end of a shorter list.
    ASSERT_EQ(map.nextmap.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(map.nextmap[i].mapnum, expectedExits[i].mapnum) << "exit " << i;
        EXPECT_EQ(map.nextmap[i].x, expectedExits[i].x) << "exit " << i;
        EXPECT_EQ(map.nextmap[i].y, expectedExits[i].y) << "exit " << i;
    }

    ASSERT_EQ(map.blocks.size(), 2u);
    // From block,0,14,20,1 come left 0, top 14 * 32 = 448, width 20 * 32 = 640 and height 32.
    const float boxes[2][4] = {{0, 448, 640, 32}, {64, 96, 128, 160}};
    for (int i = 0; i < 2; ++i) {
        const CBlock& b = *map.blocks[i];
        EXPECT_EQ(b.left, boxes[i][0]);
        EXPECT_EQ(b.top, boxes[i][1]);
        EXPECT_EQ(b.width, boxes[i][2]);
        EXPECT_EQ(b.height, boxes[i][3]);
        EXPECT_EQ(b.GetKind(), ObjectKind::Block);
        EXPECT_TRUE(b.IsAlive());
    }

    // In enemy,5,,6,teki2 the empty field is dropped, so 6 becomes y and 6 * 32 = 192. The name
    // "boss " keeps its trailing space, so it would not equal a table name "boss".
    ASSERT_EQ(map.edata.size(), 3u);
    EXPECT_EQ(map.edata[0].x, 320.0f);
    EXPECT_EQ(map.edata[0].y, 416.0f);
    EXPECT_EQ(map.edata[0].name, "teki1");
    EXPECT_EQ(map.edata[1].x, 160.0f);
    EXPECT_EQ(map.edata[1].y, 192.0f);
    EXPECT_EQ(map.edata[1].name, "teki2");
    EXPECT_EQ(map.edata[2].name, "boss ");
}

// Six rows are the minimum, and a map without blocks or enemies is valid.
TEST_F(MapReader, HeadRowsAloneGiveAnEmptyMap) {
    ASSERT_TRUE(Read(kHead)) << error;
    EXPECT_TRUE(map.blocks.empty());
    EXPECT_TRUE(map.edata.empty());
    EXPECT_EQ(map.nextmap.size(), 4u);
}

// The second text has seven line ends but only 5 rows, as its blank line does not count and the
// heading is absent. In the row 4 case the empty keyword is dropped, which leaves 4, 8 and 9:
// three fields instead of four.
TEST_F(MapReader, BadDataStopsWithOneLineAndBuildsNothing) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string path = MapFilePath(7);
    const Case cases[] = {
        {"", path + ": 0 rows, a map needs at least 6 (width, four exits, one heading row)"},
        {"width,30\r\nleft,1,2,3\r\nright,2,4,5\r\n\r\ntop,3,6,7\r\nbottom,4,8,9\r\n",
         path + ": 5 rows, a map needs at least 6 (width, four exits, one heading row)"},
        {"width\r\nleft,1,2,3\r\nright,2,4,5\r\ntop,3,6,7\r\nbottom,4,8,9\r\nobjects\r\n",
         path + ": row 0: the width needs 2 fields, found 1"},
        {"width,30\r\nleft,1,2,3\r\nright,2,4,5\r\ntop,3\r\nbottom,4,8,9\r\nobjects\r\n",
         path + ": row 3: the exit needs 4 fields, found 2"},
        {"width,30\r\nleft,1,2,3\r\nright,2,4,5\r\ntop,3,6,7\r\n,4,8,9\r\nobjects\r\n",
         path + ": row 4: the exit needs 4 fields, found 3"},
        {kHead + "block,0,14,20,1\r\nblock,0,14,20\r\n",
         path + ": row 7: a block needs 5 fields, found 4"},
        {kHead + "enemy,10,,teki1\r\n", path + ": row 6: an enemy needs 4 fields, found 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new map per case keeps one case's data from hiding or faking a failure in the next.
        CMapData fresh;
        error.clear();
        EXPECT_FALSE(ParseMapFile(path, c.text, fresh, error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(fresh.blocks.empty()); // nothing half-built (and nothing leaked)
        // The block and enemy cases have four good exit rows, yet even those must not reach the
        // caller.
        EXPECT_TRUE(fresh.nextmap.empty());
    }
}

// A reproducer from fixtures/limits, as text.
std::string LimitsFixture(const std::string& name) {
    // VELK_STAGE_FIXTURES has to be a string literal, because it is joined to "/limits/" at
    // compile time. Binary mode keeps the line ends as stored. A fixture that cannot be opened
    // gives empty text, which fails the callers' checks instead of passing unnoticed.
    std::ifstream in(std::string(VELK_STAGE_FIXTURES "/limits/") + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files that once got through: each made a sum overflow or a conversion leave int's range
// somewhere in the game or the checker. Now each stops the loading with its row.
TEST_F(MapReader, ValuesBeyondTheLimitsAreRefusedWithTheirRow) {
    struct Case {
        const char* fixture;
        std::string message;
    };
    const std::string path = MapFilePath(7);
    // At 32 pixels to a tile, 99999999 tiles would be 3199999968 pixels, beyond int's 2147483647,
    // while the limit of 4096 tiles is only 131072 pixels.
    const Case cases[] = {
        {"width_wraps.csv", path + ": row 0: the map is -67108864 tiles wide, must be 1 to 4096"},
        {"exit_far.csv",
         path + ": row 2: the right exit's x is 99999999 tiles, must be -4096 to 4096"},
        {"block_far.csv", path + ": row 7: the block's x is 67108863 tiles, must be -4096 to 4096"},
        {"arrival_far.csv",
         path + ": row 1: the left exit's x is -67108864 tiles, must be -4096 to 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        CMapData fresh;
        error.clear();
        EXPECT_FALSE(ParseMapFile(path, LimitsFixture(c.fixture), fresh, error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(fresh.blocks.empty());
    }

    // Each field at one past its limit, and numbers too large for 32 bits (which would otherwise
    // be read as their low 32 bits: 4294967297 as 1).
    const std::string rows[][2] = {
        {"width,0", "row 0: the map is 0 tiles wide, must be 1 to 4096"},
        {"width,4097", "row 0: the map is 4097 tiles wide, must be 1 to 4096"},
        {"width,4294967297", "row 0: the map is 4294967297 tiles wide, must be 1 to 4096"},
        {"width,99999999999999999999999",
         "row 0: the map is 9223372036854775807 tiles wide, must be 1 to 4096"},
        {"top,3,6,-4097", "row 3: the top exit's y is -4097 tiles, must be -4096 to 4096"},
        {"block,0,4097,1,1", "row 6: the block's y is 4097 tiles, must be -4096 to 4096"},
        {"block,0,0,-4097,1", "row 6: the block's width is -4097 tiles, must be -4096 to 4096"},
        {"block,0,0,1,4097", "row 6: the block's height is 4097 tiles, must be -4096 to 4096"},
        {"enemy,-4097,1,teki1", "row 6: the enemy's x is -4097 tiles, must be -4096 to 4096"},
        {"enemy,1,4097,teki1", "row 6: the enemy's y is 4097 tiles, must be -4096 to 4096"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        // Starting from a valid head leaves the row under test as the only thing to refuse.
        std::string text = kHead;
        const std::string keyword = row[0].substr(0, row[0].find(','));
        if (keyword == "width") {
            // Only the characters before the first line end are replaced, so the CR LF stays and
            // the row count is unchanged.
            text.replace(0, text.find("\r\n"), row[0]);
        } else if (keyword == "top") {
            const std::size_t start = text.find("top,");
            // The length is the distance from the keyword to its line end: "top,3,6,7" runs from
            // 35 to 44, so 9 characters are replaced.
            text.replace(start, text.find("\r\n", start) - start, row[0]);
        } else {
            // Blocks and enemies go after the heading, which makes the added line row 6.
            text += row[0] + "\r\n";
        }
        CMapData fresh;
        error.clear();
        EXPECT_FALSE(ParseMapFile(path, text, fresh, error));
        EXPECT_EQ(error, path + ": " + row[1]);
    }
}

// Both ends of the range are accepted, and a negative block size is valid data. The pixel values
// are multiples of 32 no larger than 131072, which float holds exactly, so plain equality is
// enough.
TEST_F(MapReader, ValuesAtTheLimitsLoad) {
    ASSERT_TRUE(Read("width,4096\r\nleft,1,-4096,-4096\r\nright,2,4096,4096\r\n"
                     "top,3,0,0\r\nbottom,4,0,0\r\nobjects\r\n"
                     "block,-4096,4096,-4096,4096\r\nenemy,4096,-4096,teki1\r\n"))
        << error;
    EXPECT_EQ(map.width, 4096 * 32);
    EXPECT_EQ(map.nextmap[0].x, -4096);
    EXPECT_EQ(map.nextmap[1].y, 4096);
    ASSERT_EQ(map.blocks.size(), 1u);
    EXPECT_EQ(map.blocks[0]->left, -131072.0f);
    EXPECT_EQ(map.blocks[0]->width, -131072.0f);
    EXPECT_EQ(map.blocks[0]->height, 131072.0f);
    ASSERT_EQ(map.edata.size(), 1u);
    EXPECT_EQ(map.edata[0].x, 131072.0f);
}

// What the first frame on a map costs: 8 background squares per 64 pixels of width and one more
// column, a rectangle and a picture per tile for each block (none for a side of no size), a
// picture per enemy; the player and each enemy test their box against every object.
TEST_F(MapReader, FirstFrameCostCountsDrawsAndBoxTests) {
    ASSERT_TRUE(Read(kHead + "block,0,14,20,1\r\nblock,0,0,-3,2\r\nblock,5,5,2,3\r\n"
                             "enemy,1,1,a\r\nenemy,2,2,b\r\n"))
        << error;
    const SFrameCost cost = FirstFrameCost(map);
    // The map is 960 pixels wide: 960 / 64 + 1 = 16 columns of 8 squares, or 128. The blocks add
    // 21, 1 and 7, the enemies 2, for 159 in total.
    EXPECT_EQ(cost.draws, 16 * 8 + (1 + 20) + (1 + 0) + (1 + 6) + 2);
    // Three movers, the player and two enemies, each test against 6 objects: the player, 3 blocks
    // and 2 enemies. That makes 18.
    EXPECT_EQ(cost.boxTests, 3 * (1 + 3 + 2));
    EXPECT_EQ(FrameCostProblem("m.csv", map), "");

    // With 501 enemies there are 502 movers and 505 objects, so 502 * 505 = 253510 tests. Draws
    // rise only to 159 + 499 = 658, so the box tests alone break the limit.
    for (int i = 0; i < 499; ++i) {
        map.edata.push_back(map.edata.front());
    }
    EXPECT_EQ(FrameCostProblem("m.csv", map),
              "m.csv: a frame on this map draws 658 pictures and makes 253510 box tests, more "
              "than fit in a frame (4000 and 250000)");
}

// Adds nothing to the fixture; it gives the table tests a suite name of their own.
class EnemyTable : public MapReader {};

TEST_F(EnemyTable, ReadsRowsAfterTheHeading) {
    ASSERT_TRUE(ParseEnemyTable("file/enemyData.csv",
                                "name,w,h,hp,image\r\n"
                                "\r\n"
                                "teki1,32,40,3,sheet.png\r\n"
                                "teki2 and more,32.5,16,3.9,sheet.png trailing\r\n"
                                "teki1,,40,3,teki1.png,extra\r\n" // shifted left
                                "teki1,8,8,1,missing.png\r\n",    // duplicates are kept
                                table, error))
        << error;
    ASSERT_EQ(table.size(), 4u);

    EXPECT_EQ(table[0].name, "teki1");
    EXPECT_EQ(table[0].width, 32.0f);
    EXPECT_EQ(table[0].height, 40.0f);
    EXPECT_EQ(table[0].hp, 3);

    EXPECT_EQ(table[1].name, "teki2"); // the first word only
    EXPECT_EQ(table[1].width, 32.5f);
    // The field is 3.9, and the conversion to a whole number drops the fraction.
    EXPECT_EQ(table[1].hp, 3);

    // Dropping the empty field moves 40 to the width and 3 to the height. The surplus field
    // "extra" brings the row back to five fields, so it is accepted.
    EXPECT_EQ(table[2].name, "teki1");
    EXPECT_EQ(table[2].width, 40.0f);
    EXPECT_EQ(table[2].height, 3.0f);
    EXPECT_EQ(table[2].hp, 0); // "teki1.png" read as a number

    // The second teki1 row stays a separate entry instead of replacing the first.
    EXPECT_EQ(table[3].hp, 1);

    // Each row names its sheet in file/graph/ by the first word of its fifth field; nothing is
    // loaded, so a missing picture is no error here.
    const char* const images[4] = {"file/graph/sheet.png", "file/graph/sheet.png",
                                   "file/graph/extra", "file/graph/missing.png"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table[i].image, images[i]) << "row " << i + 1;
        EXPECT_EQ(table[i].sprite, nullptr);
    }
}

// Unlike a map, an enemy table has no minimum number of rows, so empty text succeeds.
TEST_F(EnemyTable, HeadingOnlyOrNothingGivesNoRows) {
    EXPECT_TRUE(ParseEnemyTable("file/enemyData.csv", "", table, error));
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(ParseEnemyTable("file/enemyData.csv", "name,w,h,hp,image\r\n", table, error));
    EXPECT_TRUE(table.empty());
}

// The empty field leaves row 2 with four fields. Row 1 was good, but it must not remain in the
// table.
TEST_F(EnemyTable, ShortRowStopsWithOneLineAndLoadsNothing) {
    EXPECT_FALSE(ParseEnemyTable("file/enemyData.csv",
                                 "name,w,h,hp,image\r\n"
                                 "teki1,32,40,3,teki1.png\r\n"
                                 "teki2,32,,3,teki2.png\r\n",
                                 table, error));
    EXPECT_EQ(error, "file/enemyData.csv: row 2: an enemy kind needs 5 fields, found 4");
    EXPECT_TRUE(table.empty());
}

// The same readers on files, through the platform's data folder.
class MapFiles : public ScratchPlatformTest {
  protected:
    CMapData map;
    EnemyDataTable table;
    std::string error;
};

// The readers get the same relative paths that WriteDataFile used, which works because the scratch
// folder is the working directory.
TEST_F(MapFiles, AFileReadsAsItsText) {
    WriteDataFile(MapFilePath(7), kHead + "block,0,14,20,1\r\nenemy,10,13,teki1\r\n");
    ASSERT_TRUE(ReadMapFile(MapFilePath(7), map, error)) << error;
    EXPECT_EQ(map.width, 30 * 32);
    EXPECT_EQ(map.nextmap.size(), 4u);
    EXPECT_EQ(map.blocks.size(), 1u);
    ASSERT_EQ(map.edata.size(), 1u);
    EXPECT_EQ(map.edata[0].name, "teki1");

    WriteDataFile("file/enemyData.csv", "name,w,h,hp,image\r\nteki1,32,40,3,sheet.png\r\n");
    ASSERT_TRUE(ReadEnemyTable("file/enemyData.csv", table, error)) << error;
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].image, "file/graph/sheet.png");
}

TEST_F(MapFiles, AMissingMapStopsButAMissingEnemyTableIsEmpty) {
    EXPECT_FALSE(ReadMapFile(MapFilePath(7), map, error));
    EXPECT_EQ(error, MapFilePath(7) + ": the map file is missing");
    EXPECT_TRUE(map.nextmap.empty());
    // Without this the map's message would still be there for the last check, which shows that a
    // missing table reports nothing.
    error.clear();
    EXPECT_TRUE(ReadEnemyTable("file/enemyData.csv", table, error));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(error, "");
}

} // namespace

namespace {

class EnemyTableLimits : public MapReader {};

TEST_F(EnemyTableLimits, HitPointsAndBoxesBeyondTheLimitsAreRefused) {
    struct Case {
        std::string fixture; // a file in fixtures/limits, or a row after the heading
        std::string message;
    };
    // A nan compares false with both limits, so a check that only asks whether a value lies
    // outside them would let it through. 1e39 exceeds float's largest value, about 3.4e38, yet the
    // message must show 1e39 and not inf.
    const Case cases[] = {
        // Both read as INT_MIN before, whose Damage overflowed.
        {"hp_high.csv", "row 1: the hit points are 2147483648, must be -1000000000 to 1000000000"},
        {"hp_low.csv", "row 1: the hit points are -2147483648, must be -1000000000 to 1000000000"},
        {"box_nan.csv", "row 1: the box width is nan pixels, must be -131072 to 131072"},
        {"teki1,32,32,1000000001,a.png",
         "row 1: the hit points are 1000000001, must be -1000000000 to 1000000000"},
        {"teki1,32,inf,3,a.png", "row 1: the box height is inf pixels, must be -131072 to 131072"},
        {"teki1,-131073,32,3,a.png",
         "row 1: the box width is -131073 pixels, must be -131072 to 131072"},
        {"teki1,32,1e39,3,a.png",
         "row 1: the box height is 1e39 pixels, must be -131072 to 131072"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::string text;
        // The inline rows name .png pictures, so ".csv" marks a fixture file.
        if (c.fixture.find(".csv") != std::string::npos) {
            text = LimitsFixture(c.fixture);
        } else {
            text = "name,w,h,hp,image\r\n" + c.fixture + "\r\n";
        }
        error.clear();
        EXPECT_FALSE(ParseEnemyTable("file/enemyData.csv", text, table, error));
        EXPECT_EQ(error, "file/enemyData.csv: " + c.message);
        // The table is shared by the whole loop, so a row left behind by one case would also show
        // in the next.
        EXPECT_TRUE(table.empty());
    }
    // The limits themselves are accepted, as are negative heights, empty boxes and negative hit
    // points.
    ASSERT_TRUE(ParseEnemyTable("file/enemyData.csv",
                                "name,w,h,hp,image\r\n"
                                "teki1,131072,-131072,1000000000,a.png\r\n"
                                "teki2,0,0,-1000000000,a.png\r\n",
                                table, error))
        << error;
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].hp, 1000000000);
    EXPECT_EQ(table[1].hp, -1000000000);
}

} // namespace
