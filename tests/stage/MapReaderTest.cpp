#include <string>

#include "StageSupport.h"
#include "stage/Block.h"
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
    bool Read(const std::string& text) { return ParseMapFile(MapFilePath(7), text, map, error); }

    CMapData map;
    EnemyDataTable table;
    std::string error;
};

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

    EXPECT_EQ(map.width, 30 * 32);
    const CMapData::SNextMap expectedExits[4] = {{2, 3, 1}, {4, 5, 2}, {6, 7, 3}, {8, 9, 4}};
    ASSERT_EQ(map.nextmap.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(map.nextmap[i].mapnum, expectedExits[i].mapnum) << "exit " << i;
        EXPECT_EQ(map.nextmap[i].x, expectedExits[i].x) << "exit " << i;
        EXPECT_EQ(map.nextmap[i].y, expectedExits[i].y) << "exit " << i;
    }

    ASSERT_EQ(map.blocks.size(), 2u);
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

    ASSERT_EQ(map.edata.size(), 3u);
    EXPECT_EQ(map.edata[0].x, 320.0f);
    EXPECT_EQ(map.edata[0].y, 416.0f);
    EXPECT_EQ(map.edata[0].name, "teki1");
    EXPECT_EQ(map.edata[1].x, 160.0f);
    EXPECT_EQ(map.edata[1].y, 192.0f);
    EXPECT_EQ(map.edata[1].name, "teki2");
    EXPECT_EQ(map.edata[2].name, "boss ");
}

TEST_F(MapReader, HeadRowsAloneGiveAnEmptyMap) {
    ASSERT_TRUE(Read(kHead)) << error;
    EXPECT_TRUE(map.blocks.empty());
    EXPECT_TRUE(map.edata.empty());
    EXPECT_EQ(map.nextmap.size(), 4u);
}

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
        CMapData fresh;
        error.clear();
        EXPECT_FALSE(ParseMapFile(path, c.text, fresh, error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(fresh.blocks.empty()); // nothing half-built (and nothing leaked)
        EXPECT_TRUE(fresh.nextmap.empty());
    }
}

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
    EXPECT_EQ(table[1].hp, 3);

    EXPECT_EQ(table[2].name, "teki1");
    EXPECT_EQ(table[2].width, 40.0f);
    EXPECT_EQ(table[2].height, 3.0f);
    EXPECT_EQ(table[2].hp, 0); // "teki1.png" read as a number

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

TEST_F(EnemyTable, HeadingOnlyOrNothingGivesNoRows) {
    EXPECT_TRUE(ParseEnemyTable("file/enemyData.csv", "", table, error));
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(ParseEnemyTable("file/enemyData.csv", "name,w,h,hp,image\r\n", table, error));
    EXPECT_TRUE(table.empty());
}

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
    error.clear();
    EXPECT_TRUE(ReadEnemyTable("file/enemyData.csv", table, error));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(error, "");
}

} // namespace
