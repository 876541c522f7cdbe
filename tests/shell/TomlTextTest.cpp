// Reading the player's TOML files leniently: each line the parser stops at is named once and
// left out, the rest is read, in time that grows with the file and not with its square (at most
// eight lines are left out, then the rest of the file is not read), and nesting that would
// overflow the parser's stack never reaches it.
#include "shell/TomlText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using shell::toml_text::ParseLeniently;

namespace {

std::string Repeat(const std::string& part, int times) {
    std::string out;
    out.reserve(part.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

} // namespace

// A line nested thousands deep is left out with one warning (a broken header with its entries);
// the rest of the file is read.
TEST(TomlText, DeepNestingIsLeftOutWithOneWarning) {
    const std::string deep = Repeat("a.", 49999) + "a";
    const struct {
        std::string text;
        int line;
        bool soundRead; // the [sound] table before it is still read
    } cases[] = {
        {"[" + deep + "]\nx = 1\n", 1, false},                                       // tables
        {"[sound]\nmute = true\n" + deep + " = 1\n", 3, true},                       // a dotted key
        {"[[" + deep + "]]\n", 1, false},                                            // table lists
        {"x = " + Repeat("[", 50000) + Repeat("]", 50000) + "\n", 1, false},         // lists
        {"x = " + Repeat("{a = ", 5000) + "1" + Repeat("}", 5000) + "\n", 1, false}, // inline
        {"[" + Repeat("0.", 100) + "0]\n", 1, false},                                // digit keys
        {"[sound]\nmute = true\nx = {" + deep + " = 1}\n", 3, true}, // inside an inline table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::vector<std::string> warnings;
        const toml::table table = ParseLeniently(c.text, "/cfg/settings.toml", &warnings);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("/cfg/settings.toml:" + std::to_string(c.line) + ": ", 0), 0u)
            << warnings[0];
        EXPECT_NE(warnings[0].find("nested"), std::string::npos) << warnings[0];
        EXPECT_EQ(table["sound"]["mute"].value<bool>(),
                  c.soundRead ? std::optional<bool>(true) : std::nullopt);
        EXPECT_EQ(table.size(), c.soundRead ? 1u : 0u);
    }
    // A sane depth is read as it is.
    std::vector<std::string> warnings;
    const toml::table table =
        ParseLeniently("[" + Repeat("a.", 20) + "a]\n" + Repeat("b.", 20) + "b = [[1], [2]]\n",
                       "s.toml", &warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_FALSE(table.empty());
}

// 10,000 good lines and 10,000 broken ones: the first eight broken lines are named and left out,
// the ninth ends the reading with one warning, and the good lines before it are read, in well
// under a second (reparsing the whole text once per broken line took a minute). The bound is
// loose, for the sanitized build on a busy machine: a parse that grows with the square of the
// lines takes minutes either way.
TEST(TomlText, ManyBrokenLinesCostTimeInProportion) {
    std::string text = "[sound]\n";
    for (int i = 0; i < 10000; ++i) {
        text += "k" + std::to_string(i) + " = " + std::to_string(i) + "\n";
        text += "b" + std::to_string(i) + " = maybe\n";
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> warnings;
    const toml::table table = ParseLeniently(text, "s.toml", &warnings);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(10))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    ASSERT_EQ(warnings.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        const std::string at = "s.toml:" + std::to_string(3 + 2 * i) + ": ";
        EXPECT_EQ(warnings[i].rfind(at, 0), 0u) << warnings[i];
        EXPECT_NE(warnings[i].find("; the line is left out"), std::string::npos) << warnings[i];
    }
    EXPECT_EQ(warnings[8].rfind("s.toml:19: ", 0), 0u) << warnings[8];
    EXPECT_NE(warnings[8].find("the rest of the file are not read"), std::string::npos)
        << warnings[8];
    const toml::table* sound = table["sound"].as_table();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->size(), 9u);
    EXPECT_EQ((*sound)["k8"].value<int>(), 8);
    EXPECT_FALSE(sound->contains("k9"));

    // The same key ten thousand times over, and a file of broken lines as large as the game
    // reads: as quick.
    for (const std::string& more :
         {"[sound]\n" + Repeat("mute = true\n", 10000), Repeat("mute = maybe\n", 80000)}) {
        warnings.clear();
        const auto again = std::chrono::steady_clock::now();
        const toml::table read = ParseLeniently(more, "s.toml", &warnings);
        EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::seconds(10));
        EXPECT_EQ(warnings.size(), 9u);
        EXPECT_EQ(read["sound"]["mute"].value<bool>(),
                  more[0] == '[' ? std::optional<bool>(true) : std::nullopt);
    }
}

// A file with one entry the parser refuses only in the company of the others (a key or table
// given twice, a value used as a table): the warning says what the parser says of the whole
// file, at the entry's line (where the parser names the line after a header, too), and the
// rest is read.
TEST(TomlText, ConflictsAreNamedInTheParsersOwnWords) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"[sound]\nmute = true\nvolume = 3\nmute = false\n", 4},
        {"[sound]\nmute = true\n[window]\nscale = 2\n[sound]\nvsync = true\n", 5},
        {"a = 1\n[a.b]\nc = 2\n", 2},
        {"[a]\nb = 1\n[a.b.c]\nd = 2\n", 3},
        {"x = {y = 1}\n[x.z]\n", 2},
        {"x = {y = 1}\nx.z = 2\n", 2},
        {"[t.u]\n[t]\nu.v = 1\n", 3},
        {"[[l]]\nn = 1\n[l]\n", 3},
        {"a.b = 1\na = 2\n", 2},
        {"a = [1]\n[[a]]\n", 2},
        {"[a.b]\nc = 1\n[a]\nb = 2\n", 4},
        {"a = 1\n[a.b]\n# a note\n\nc = 2\n", 2},
        {"[a]\n[b]\n[a]\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string says;
        try {
            const toml::table taken =
                toml::parse(std::string_view(c.text), std::string_view("c.toml"));
            FAIL() << "the parser takes it";
        } catch (const toml::parse_error& e) {
            says = std::string(e.description());
        }
        std::vector<std::string> warnings;
        const toml::table table = ParseLeniently(c.text, "c.toml", &warnings);
        ASSERT_EQ(warnings.size(), 1u);
        const std::string expected = "c.toml:" + std::to_string(c.line) + ": " + says + "; the ";
        EXPECT_EQ(warnings[0].rfind(expected, 0), 0u) << warnings[0] << "\n" << expected;
        EXPECT_FALSE(table.empty());
    }
}

TEST(TomlText, ABrokenStatementGoesWholeAndABrokenHeaderTakesItsEntries) {
    const std::string text = "[keys]\n"
                             "left = [\n"
                             "  0xCB,\n"
                             "  0xGG,\n"
                             "]\n"
                             "right = [0xCD]\n"
                             "[window\n"
                             "scale = 2\n"
                             "[sound]\n"
                             "mute = true\n"
                             "note = \"\"\"\n"
                             "[not a header]\n"
                             "\"\"\"\n"
                             "volume = [1,\n"
                             "music = 3\n";
    std::vector<std::string> warnings;
    const toml::table table = ParseLeniently(text, "k.toml", &warnings);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].rfind("k.toml:4: ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("; the line is left out"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[1].rfind("k.toml:7: ", 0), 0u) << warnings[1];
    EXPECT_NE(warnings[1].find("; the table is left out"), std::string::npos) << warnings[1];
    EXPECT_EQ(warnings[2].rfind("k.toml:14: ", 0), 0u) << warnings[2];
    EXPECT_FALSE(table["keys"]["left"]);
    EXPECT_EQ(table["keys"]["right"][0].value<int>(), 0xCD);
    EXPECT_FALSE(table["window"]);
    EXPECT_FALSE(table["scale"]);
    EXPECT_EQ(table["sound"]["mute"].value<bool>(), true);
    EXPECT_EQ(table["sound"]["note"].value<std::string>(), "[not a header]\n");
    // The unclosed list ends where the next entry begins.
    EXPECT_EQ(table["sound"]["music"].value<int>(), 3);
    EXPECT_EQ(table["sound"]["music"].node()->source().begin.line, 15u);
}

// A list left open is left out from the entry it began with, whether the parser stops at the
// next entry or at the end of the file: one warning, and the entries around it are read.
TEST(TomlText, AListLeftOpenIsLeftOutFromItsEntry) {
    const struct {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"[keys]\njump = [\"Z\"\nshoot = [\"X\"]\n", 2, "not closed before line 3; the line"},
        {"[keys]\njump = [\"Z\",\n  \"A\",\n\nshoot = [\"X\"]\n", 2,
         "not closed before line 5; lines 2 to 4 are left out"},
        {"[keys]\nshoot = [\"X\"]\njump = [\"Z\",\n", 3, "not closed by the end of the file"},
        {"[keys]\nshoot = [\"X\"]\njump = [\n  \"Z\",\n  \"A\",\n", 3,
         "not closed by the end of the file; lines 3 to 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> warnings;
        const toml::table table = ParseLeniently(c.text, "k.toml", &warnings);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("k.toml:" + std::to_string(c.line) + ": ", 0), 0u)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
        EXPECT_EQ(table["keys"]["shoot"][0].value<std::string>(), "X");
        EXPECT_FALSE(table["keys"]["jump"]);
    }
}

TEST(TomlText, CharactersInTheParsersWhitespaceHolesNeverReachIt) {
    // The parser's whitespace test is undefined for U+03FA, U+00E9, U+3001 or U+FB30 after a
    // value (the sanitizers stop there); such a line is broken for us, a comment keeps its text.
    for (const char* odd : {"\xCF\xBA", "\xC3\xA9", "\xE3\x80\x81", "\xEF\xAC\xB0"}) {
        SCOPED_TRACE(odd);
        std::vector<std::string> warnings;
        const toml::table table = ParseLeniently(std::string("# caf") + odd + "\nmute = true" +
                                                     odd + "\nmusic_volume = 3\n",
                                                 "settings.toml", &warnings);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("settings.toml:2: ", 0), 0u) << warnings[0];
        EXPECT_FALSE(table.contains("mute"));
        EXPECT_EQ(table["music_volume"].value<std::int64_t>(), 3);
    }
    // Whitespace the parser knows (a no-break space) still reads as before.
    std::vector<std::string> warnings;
    const toml::table table = ParseLeniently("mute = true\n", "settings.toml", &warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(table["mute"].value<bool>(), true);
}
