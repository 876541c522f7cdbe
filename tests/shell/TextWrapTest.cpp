/*
 * Runs WrapText over a table of texts and pixel limits with a fixed-width measure, so the expected
 * breaks follow from character counts alone.
 */
#include "shell/TextWrap.h"

#include <gtest/gtest.h>

using namespace shell;

namespace {

// Ten pixels a character.
int Width(const std::string& text) {
    return static_cast<int>(text.size()) * 10;
}

} // namespace

TEST(TextWrap, BreaksAtSpacesThenAfterSlashesThenBetweenCharacters) {
    struct Case {
        std::string text;
        int maxWidth;
        std::vector<std::string> lines;
    };
    // At 160 a line holds 16 characters: "Saved to .local/" fits exactly, while
    // "share/velkaronde/" would be 17 and so breaks after its first slash.
    const std::vector<Case> cases = {
        {"", 100, {}},
        {"Music muted", 200, {"Music muted"}},
        {"X is the only key for Shoot; give Shoot another key first",
         200,
         {"X is the only key", "for Shoot; give", "Shoot another key", "first"}},
        {"Saved to Pictures/velkaronde-2026.png",
         200,
         {"Saved to Pictures/", "velkaronde-2026.png"}},
        {"Saved to .local/share/velkaronde/shots/v.png",
         160,
         {"Saved to .local/", "share/", "velkaronde/", "shots/v.png"}},
        {"abcdefghijklmnopqrstuvwxyz", 100, {"abcdefghij", "klmnopqrst", "uvwxyz"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = WrapText(c.text, c.maxWidth, Width);
        EXPECT_EQ(lines, c.lines) << c.text;
        // Checks the limit apart from the table: an expected line typed too wide fails here even
        // when WrapText returns just that.
        for (const std::string& line : lines) {
            EXPECT_LE(Width(line), c.maxWidth) << line;
        }
    }
}
