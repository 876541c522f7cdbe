// Reading the player's TOML files leniently: every broken statement is named once with its
// line, the rest is read, in time that grows with the file and not with its square, and
// nesting that would overflow the parser's stack is refused before it is parsed.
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

TEST(TomlText, DeepNestingIsRefusedWithOneWarning) {
    const std::string deep = Repeat("a.", 49999) + "a";
    const std::string cases[] = {
        "[" + deep + "]\nx = 1\n",                                       // tables in tables
        "[sound]\nmute = true\n" + deep + " = 1\n",                      // a dotted key
        "[[" + deep + "]]\n",                                            // a list of tables
        "x = " + Repeat("[", 50000) + Repeat("]", 50000) + "\n",         // lists in lists
        "x = " + Repeat("{a = ", 5000) + "1" + Repeat("}", 5000) + "\n", // inline tables
        "[" + Repeat("0.", 100) + "0]\n",                                // keys of digits
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        std::vector<std::string> warnings;
        const toml::table table = ParseLeniently(text, "/cfg/settings.toml", &warnings);
        EXPECT_TRUE(table.empty());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("/cfg/settings.toml:", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find("nested more than 64 deep"), std::string::npos) << warnings[0];
    }
    // A sane depth is read as it is.
    std::vector<std::string> warnings;
    const toml::table table =
        ParseLeniently("[" + Repeat("a.", 20) + "a]\n" + Repeat("b.", 20) + "b = [[1], [2]]\n",
                       "s.toml", &warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_FALSE(table.empty());
}

// 10,000 good lines and 10,000 broken ones: each broken line named once, every good one read,
// in well under a second (reparsing the whole text once per broken line took a minute). The
// bound is loose, for the sanitized build on a busy machine (2.3 s seen there): a parse that
// grows with the square of the lines takes minutes either way.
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
    ASSERT_EQ(warnings.size(), 10000u);
    EXPECT_EQ(warnings[0].rfind("s.toml:3: ", 0), 0u) << warnings[0];
    EXPECT_EQ(warnings[9999].rfind("s.toml:20001: ", 0), 0u) << warnings[9999];
    const toml::table* sound = table["sound"].as_table();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->size(), 10000u);
    EXPECT_EQ((*sound)["k9999"].value<int>(), 9999);
    // The same key ten thousand times over: as quick.
    const std::string same = "[sound]\n" + Repeat("mute = true\n", 10000);
    warnings.clear();
    const auto again = std::chrono::steady_clock::now();
    ParseLeniently(same, "s.toml", &warnings);
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::seconds(10));
    EXPECT_EQ(warnings.size(), 9999u);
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
