// Text from the data on its way to a terminal: control characters and broken UTF-8 written out as
// \xNN, printable text (any language) left alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/formats/Printable.h"

TEST(PrintableTest, ControlCharactersAndBrokenUtf8AreWrittenOut) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"map0.csv: row 3", "map0.csv: row 3"},
        {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xae", "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xae"},
        {"csi\xc2\x9b"
         "2J",
         "csi\\xc2\\x9b2J"}, // U+009B, the one-byte escape
        {"\x9b"
         "2J",
         "\\x9b2J"},                                             // a lone continuation byte
        {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"}, // overlong, surrogate
        {"cut \xe6\x97", "cut \\xe6\\x97"},
        {"back\\slash", "back\\slash"},
    };
    for (const auto& c : cases) {
        const std::string printed = formats::PrintableText(c.in);
        EXPECT_EQ(printed, c.out) << c.out;
        // Written out once, the text stays as it is.
        EXPECT_EQ(formats::PrintableText(printed), printed);
    }
    // A message of several lines of our own keeps its line breaks, and only them.
    EXPECT_EQ(formats::PrintableText("looked in:\n  /a\x1b[2J\r\n", true),
              "looked in:\n  /a\\x1b[2J\\x0d\n");
}
