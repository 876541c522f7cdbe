#include <string>
#include <vector>

#include "StageSupport.h"
#include "stage/CsvFile.h"

namespace {

using Fields = std::vector<std::string>;

TEST(CsvSplit, DropsEmptyFieldsAndKeepsSpaces) {
    struct Case {
        std::string line;
        Fields fields;
    };
    const Case cases[] = {
        {"block,1,2,3,4", {"block", "1", "2", "3", "4"}},
        {"enemy,3,,teki1", {"enemy", "3", "teki1"}}, // the name moves to column 2
        {",a", {"a"}},
        {"a,", {"a"}},
        {",,,", {}},
        {" ", {" "}},
        {"", {}},
        {" a , b\t", {" a ", " b\t"}},
        {"no separator", {"no separator"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCsvFile::Split(c.line, ","), c.fields) << "line \"" << c.line << "\"";
    }
}

TEST(CsvSplit, LongerSeparatorConsumesOnlyItsFirstCharacter) {
    // The rest of the separator stays at the front of the next field.
    EXPECT_EQ(CCsvFile::Split("a;;b;;c", ";;"), (Fields{"a", ";b", ";c"}));
    // An empty separator cannot split and must not hang.
    EXPECT_EQ(CCsvFile::Split("a,b", ""), (Fields{"a,b"}));
}

TEST(CsvCells, ConvertLikeTheCLibrary) {
    CCsvFile csv;
    csv.rows = {{"12abc", " 7", "1.5", "abc", "-3", "+4x", "2.5", " block x", "", "\t \t"}};
    EXPECT_EQ(csv.GetInt(0, 0), 12);
    EXPECT_EQ(csv.GetInt(0, 1), 7);
    EXPECT_EQ(csv.GetInt(0, 2), 1);
    EXPECT_EQ(csv.GetInt(0, 3), 0);
    EXPECT_EQ(csv.GetInt(0, 4), -3);
    EXPECT_EQ(csv.GetInt(0, 5), 4);
    EXPECT_EQ(csv.GetFloat(0, 6), 2.5f);
    EXPECT_EQ(csv.GetFloat(0, 2), 1.5f);
    EXPECT_EQ(csv.GetFloat(0, 3), 0.0f);
    EXPECT_EQ(csv.GetFloat(0, 0), 12.0f);
    EXPECT_EQ(csv.GetWord(0, 7), "block");
    EXPECT_EQ(csv.GetString(0, 7), " block x"); // all eight characters
    EXPECT_EQ(csv.GetWord(0, 9), "");           // white space only
    EXPECT_EQ(csv.GetWord(0, 8), "");
}

TEST(CsvCells, OutsideTheTableReadAsEmpty) {
    CCsvFile csv;
    csv.rows = {{"1", "2"}, {}};
    EXPECT_EQ(csv.FieldCount(0), 2u);
    EXPECT_EQ(csv.FieldCount(1), 0u);
    EXPECT_EQ(csv.FieldCount(5), 0u);
    EXPECT_EQ(csv.GetInt(0, 2), 0);
    EXPECT_EQ(csv.GetInt(1, 0), 0);
    EXPECT_EQ(csv.GetFloat(9, 0), 0.0f);
    EXPECT_EQ(csv.GetString(0, 2), "");
    EXPECT_EQ(csv.GetWord(2, 0), "");
}

class CsvRead : public ScratchPlatformTest {};

TEST_F(CsvRead, EmptyLinesTakeNoRowAndLineEndsAreDropped) {
    WriteDataFile("file/t.csv", "a,b\r\n\r\n\r\nc,,d\r\n,,,\r\nlast,line");
    CCsvFile csv;
    csv.Read("file/t.csv", ",");
    ASSERT_EQ(csv.RowCount(), 4u);
    EXPECT_EQ(csv.rows[0], (Fields{"a", "b"}));
    EXPECT_EQ(csv.rows[1], (Fields{"c", "d"}));
    EXPECT_EQ(csv.rows[2], Fields{}); // separators alone: a row with no fields
    EXPECT_EQ(csv.rows[3], (Fields{"last", "line"}));
}

TEST_F(CsvRead, LongLineComesInPiecesOf999Bytes) {
    const std::string longLine(999, 'x');
    WriteDataFile("file/long.csv", longLine + "yz\r\nnext\r\n");
    CCsvFile csv;
    csv.Read(std::string("file/long.csv"), ",");
    ASSERT_EQ(csv.RowCount(), 3u);
    EXPECT_EQ(csv.rows[0], Fields{longLine});
    EXPECT_EQ(csv.rows[1], Fields{"yz"});
    EXPECT_EQ(csv.rows[2], Fields{"next"});
}

TEST_F(CsvRead, MissingFileIsAnEmptyTable) {
    CCsvFile csv;
    csv.Read("file/nothing-here.csv", ",");
    EXPECT_EQ(csv.RowCount(), 0u);
}

} // namespace
