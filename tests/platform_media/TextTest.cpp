// Fonts found by family name (also outside ASCII), the fallback font, edges, and formatted text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MediaSupport.h"

namespace {

using media_test::PlatformTest;
using media_test::ReadFixture;
using media_test::RecordingObserver;

const Color kWhite = 0xFFFFFF;
const Color kFill = 0xC80000; // (200, 0, 0), the status display's red

// names.ttc: face 0 "テスト書体「Ω」" draws "." as a box filling its 24 x 24 cell at size 24;
// face 1 "Blocky Second" fills only the left half of the cell.
const char* const kBoxFamily = "テスト書体「Ω」";

bool Dark(Color c) {
    return ((c >> 16) & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80;
}

class TextTest : public PlatformTest {
  protected:
    void SetUp() override {
        Start();
        const std::string bytes = ReadFixture("names.ttc");
        RegisterFontMemory(bytes.data(), bytes.size());
    }

    // Makes a font and returns it with whatever it printed on stderr.
    static FontHandle Make(const char* face, int style, std::string& messages) {
        testing::internal::CaptureStderr();
        const FontHandle font = MakeFont(face, 24, 1, style, -1, 0);
        messages = testing::internal::GetCapturedStderr();
        return font;
    }

    // Draws the text at (100, 100) over white and presents the frame.
    static void Show(FontHandle font, const char* text) {
        ClearScreen();
        DrawRect(0, 0, 640, 480, kWhite, true);
        DrawFormattedText(100, 100, kFill, font, "%s", text);
        PresentFrame();
    }

    // The colours found in the 60 x 60 square below and right of (100, 100).
    static std::vector<Color> Colours() {
        std::vector<Color> seen;
        for (int y = 100; y < 160; ++y) {
            for (int x = 100; x < 160; ++x) {
                const Color c = ReadPresentedPixel(x, y);
                if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                    seen.push_back(c);
                }
            }
        }
        return seen;
    }
};

TEST_F(TextTest, FindsEveryRegisteredFaceByItsFamilyName) {
    std::string messages;
    const FontHandle box = Make(kBoxFamily, 3, messages);
    EXPECT_GT(box.Value(), 0);
    EXPECT_EQ(messages, "");
    const FontHandle half = Make("blocky SECOND", 3, messages); // letters match in either case
    EXPECT_GT(half.Value(), 0);
    EXPECT_EQ(messages, "");
    EXPECT_NE(box, half);

    Show(box, ".");
    EXPECT_EQ(ReadPresentedPixel(106, 112), kFill);
    EXPECT_EQ(ReadPresentedPixel(118, 112), kFill);
    Show(half, ".");
    EXPECT_EQ(ReadPresentedPixel(106, 112), kFill);
    EXPECT_EQ(ReadPresentedPixel(118, 112), kWhite); // the right half of the cell stays empty
}

TEST_F(TextTest, UnknownFamilyFallsBackToTheShippedFontWithOneWarning) {
    std::string messages;
    const FontHandle font = Make("No Such Family", 3, messages);
    EXPECT_GT(font.Value(), 0);
    EXPECT_NE(messages.find("No Such Family"), std::string::npos) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    // The shipped font's "." is a small dot on the baseline, not a box.
    Show(font, ".");
    const std::vector<Color> seen = Colours();
    EXPECT_NE(std::find(seen.begin(), seen.end(), kFill), seen.end());
    EXPECT_EQ(ReadPresentedPixel(106, 104), kWhite);
    // It can also be asked for by its own name, without a warning.
    EXPECT_GT(Make("DejaVu Sans Mono", 3, messages).Value(), 0);
    EXPECT_EQ(messages, "");
}

TEST_F(TextTest, StyleBitsGiveTheDarkEdgeAndSmoothing) {
    const struct {
        int style;
        bool edge;
        bool smooth;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    std::string messages;
    for (const auto& c : cases) {
        const FontHandle font = Make(kBoxFamily, c.style, messages);
        ASSERT_GT(font.Value(), 0) << c.style;
        Show(font, ".");
        // Across the middle of the box: the 24-pixel fill, inside a 1-pixel dark edge when asked
        // for ('w' background, 'f' fill, 'd' dark), starting at x = 100.
        std::string row;
        for (int x = 98; x < 130; ++x) {
            const Color p = ReadPresentedPixel(x, 112);
            row += p == kWhite ? 'w' : p == kFill ? 'f' : Dark(p) ? 'd' : '?';
        }
        const std::string box(24, 'f');
        const std::string expected = c.edge ? "ww" + ("d" + box + "d") : "ww" + box;
        EXPECT_EQ(row, expected + std::string(32 - expected.size(), 'w')) << c.style;
        // Without smoothing every pixel is the background, the fill or the black edge.
        if (!c.smooth) {
            for (Color seen : Colours()) {
                EXPECT_TRUE(seen == kWhite || seen == kFill || seen == 0)
                    << c.style << " " << std::hex << seen;
            }
        }
    }
}

TEST_F(TextTest, FormattedTextIsReportedAndABadFontDrawsNothing) {
    std::string messages;
    const FontHandle font = Make(kBoxFamily, 3, messages);
    RecordingObserver observer;
    SetPlatformObserver(&observer);
    const std::string longText(300, '.');
    ClearScreen();
    DrawRect(0, 0, 640, 480, kWhite, true);
    DrawFormattedText(540, 10, kFill, font, "%d.%2d", 14450 / 3600, (14450 % 3600) / 60);
    DrawFormattedText(100, 100, kFill, FontHandle(-1), "%s", "...");
    DrawFormattedText(0, 200, kFill, font, "%s", longText.c_str());
    PresentFrame();
    const std::string red = std::to_string(kFill);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"text 540 10 " + red + " 4. 0",
                                                         "text 100 100 " + red + " ...",
                                                         "text 0 200 " + red + " " + longText}));
    EXPECT_EQ(Colours(), std::vector<Color>{kWhite}); // the bad handle drew nothing
    EXPECT_EQ(ReadPresentedPixel(12, 212), kFill);    // the long line was drawn
}

} // namespace
