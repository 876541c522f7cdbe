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

// Line rules shared by a file read through the platform and the same text read from memory.
struct SReadCase {
    const char* what;
    std::string text;
    std::vector<Fields> rows;
};

std::vector<SReadCase> ReadCases() {
    const std::string x999(999, 'x');
    return {
        {"empty lines take no row, line ends are dropped",
         "a,b\r\n\r\n\r\nc,,d\r\n,,,\r\nlast,line",
         {{"a", "b"}, {"c", "d"}, {}, {"last", "line"}}}, // separators alone: a row, no fields
        // A long line once came in 999-byte pieces, each a row, and a problem in it was reported
        // against rows the file does not have.
        {"a long line is one row", x999 + "yz,w\r\nnext\r\n", {{x999 + "yz", "w"}, {"next"}}},
        {"a line of 999 bytes and its end", x999 + "\r\nnext", {{x999}, {"next"}}},
        {"LF alone ends a line, CR alone does not", "a\nb\rc\r\nd\r", {{"a"}, {"b\rc"}, {"d\r"}}},
        {"nothing", "", {}},
    };
}

TEST(CsvReadText, SplitsLinesLikeTheFileReader) {
    for (const SReadCase& c : ReadCases()) {
        CCsvFile csv;
        csv.ReadText(c.text, ",");
        EXPECT_EQ(csv.rows, c.rows) << c.what;
    }
}

class CsvRead : public ScratchPlatformTest {};

TEST_F(CsvRead, AFileGivesTheRowsOfItsText) {
    for (const SReadCase& c : ReadCases()) {
        WriteDataFile("file/t.csv", c.text);
        CCsvFile csv;
        csv.Read(std::string("file/t.csv"), ",");
        EXPECT_EQ(csv.rows, c.rows) << c.what;
    }
}

TEST_F(CsvRead, MissingFileIsAnEmptyTable) {
    CCsvFile csv;
    csv.Read("file/nothing-here.csv", ",");
    EXPECT_EQ(csv.RowCount(), 0u);
}

} // namespace
