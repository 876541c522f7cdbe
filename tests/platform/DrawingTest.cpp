// Rectangles, faded images and the picture as presented, read back pixel by pixel on the
// offscreen host.
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "TestSupport.h"

namespace {

using testsupport::FindPainted;
using testsupport::Painted;

class DrawingTest : public testsupport::OffscreenTest {};

// A backdrop whose channels all differ, and what is presented after drawing on it.
constexpr Color kBackdrop = 0x402010;
// The backdrop covers the whole screen, so nothing of an earlier scene is left when this is called
// again. The pixels are read after PresentFrame because the read gives the presented picture, not
// the one being drawn.
std::vector<Color> DrawnOverBackdrop(const std::function<void()>& draw) {
    ClearScreen();
    DrawRect(0, 0, 640, 480, kBackdrop, true);
    draw();
    PresentFrame();
    std::vector<Color> pixels;
    EXPECT_TRUE(ReadPresentedPicture(pixels));
    return pixels;
}

// Rows run from the top, 640 pixels each: (10, 10) is element 10 * 640 + 10 = 6410. The
// coordinates are not checked and must lie on the screen.
Color At(const std::vector<Color>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)];
}

// A drawn pixel that comes out equal to the backdrop is not counted, so a very faint draw can
// touch more than this says.
int CountChanged(const std::vector<Color>& pixels) {
    int count = 0;
    for (Color pixel : pixels) {
        count += pixel != kBackdrop ? 1 : 0;
    }
    return count;
}

// Sprite pixels are 0xAARRGGBB, while a Color read back has no alpha. kClear has a colour under
// its zero alpha, so a draw that ignored the alpha would show it.
constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                        kKey = 0xFF00FF00, kClear = 0x00ABCDEF;

class FadedTest : public testsupport::OffscreenTest {
  protected:
    // A fatal failure here makes the test framework skip the test body, so the tests use sprite_
    // without checking it again.
    void SetUp() override {
        testsupport::OffscreenTest::SetUp();
        // Opaque or clear only (the key colour and a clear pixel), no two columns alike.
        sprite_ = LoadImageFile(MakePng("sprite.png", 4, 3,
                                        {kRed, kKey, kBlue, kWhite,                //
                                         0xFF808080, 0xFFFFFF00, kKey, 0xFF00FFFF, //
                                         0xFF123456, kClear, 0xFFFF00FF, 0xFF654321})
                                    .c_str());
        ASSERT_NE(sprite_.Value(), -1);
    }
    ImageHandle sprite_;
};

TEST_F(FadedTest, AtFullAlphaItIsAPlainTransparentDraw) {
    // Centred on (1, 1) the sprite starts at column -1, and on (639, 479) it ends at column 640,
    // so the two draws are also compared where the screen's edges cut them.
    const struct { int x, y; } places[] = {{100, 100}, {1, 1}, {639, 479}};
    for (const auto& at : places) {
        for (double scale : {1.0, 2.0, 3.0}) {
            for (bool mirrored : {false, true}) {
                SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y << " scale "
                                                << scale << (mirrored ? " mirrored" : ""));
                const std::vector<Color> plain = DrawnOverBackdrop(
                    [&] { DrawImageRotated(at.x, at.y, scale, 0.0, sprite_, true, mirrored); });
                // Two empty pictures would compare equal, so the plain draw must be seen to paint
                // something first.
                EXPECT_GT(CountChanged(plain), 0);
                // Above 255 counts as 255. Cut to one byte, 256 would become 0 and draw nothing;
                // INT_MAX would overflow when multiplied by a channel.
                for (int alpha : {255, 256, INT_MAX}) {
                    EXPECT_EQ(DrawnOverBackdrop([&] {
                                  DrawImageFaded(at.x, at.y, scale, sprite_, mirrored, alpha);
                              }),
                              plain)
                        << "alpha " << alpha;
                }
            }
        }
    }
}

TEST_F(FadedTest, BlendsEachChannelRoundedAndLeavesTheTransparentPixelsOut) {
    // Centred on (102, 101): the 4 x 3 sprite's top left pixel lands on (100, 100).
    const struct {
        // For alpha 128 on the red pixel: red is (255 * 128 + 64 * 127 + 127) / 255 = 160 = 0xA0,
        // green (32 * 127 + 127) / 255 = 16 = 0x10, blue (16 * 127 + 127) / 255 = 8. The added 127
        // makes the whole-number division round to the nearest.
        int alpha;
        int column, row;
        Color expected; // (picture * alpha + backdrop * (255 - alpha) + 127) / 255, each channel
    } cases[] = {
        {128, 0, 0, 0xA01008},  {128, 3, 0, 0xA09088}, {1, 3, 0, 0x412111},
        {192, 2, 0, 0x1008C4},  {254, 3, 2, 0x654321}, {128, 1, 0, kBackdrop}, // the key colour
        {255, 2, 1, kBackdrop}, {1, 1, 2, kBackdrop}, // the key colour, a clear pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "alpha " << c.alpha << " at " << c.column << ", " << c.row);
        const std::vector<Color> pixels =
            DrawnOverBackdrop([&] { DrawImageFaded(102, 101, 1.0, sprite_, false, c.alpha); });
        EXPECT_EQ(At(pixels, 100 + c.column, 100 + c.row), c.expected);
        // The sprite's opaque pixels and no more (faint enough, one may match the backdrop).
        EXPECT_LE(CountChanged(pixels), 9);
        // Twelve pixels less two of the key colour and one clear leave nine. At alpha 1 the pixel
        // 0x123456 blends to 64, 32, 16, which is the backdrop itself, so the exact count is asked
        // for only from 128 up.
        if (c.alpha >= 128) {
            EXPECT_EQ(CountChanged(pixels), 9);
        }
    }

    // A pixel's own alpha goes with the draw's: half clear at full alpha draws as an opaque one
    // at half, and at half alpha as an opaque one at a quarter.
    const ImageHandle soft = LoadImageFile(MakePng("soft.png", 2, 1, {0x80FFFFFF, kWhite}).c_str());
    ASSERT_NE(soft.Value(), -1);
    const std::vector<Color> full =
        DrawnOverBackdrop([&] { DrawImageFaded(11, 10, 1.0, soft, false, 255); });
    EXPECT_EQ(At(full, 10, 10), 0xA09088u);
    EXPECT_EQ(At(full, 11, 10), 0xFFFFFFu);
    const std::vector<Color> half =
        DrawnOverBackdrop([&] { DrawImageFaded(11, 10, 1.0, soft, false, 128); });
    // The two alphas multiply: 128 * 128 / 255 is about 64, and red becomes (255 * 64 + 64 * 191 +
    // 127) / 255 = 112 = 0x70.
    EXPECT_EQ(At(half, 10, 10), 0x70584Cu);
    EXPECT_EQ(At(half, 11, 10), 0xA09088u);
}

TEST_F(FadedTest, MirroredIsTheSamePictureTurnedLeftForRight) {
    for (double scale : {1.0, 2.0, 2.5}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const std::vector<Color> plain =
            DrawnOverBackdrop([&] { DrawImageFaded(200, 200, scale, sprite_, false, 160); });
        const std::vector<Color> mirrored =
            DrawnOverBackdrop([&] { DrawImageFaded(200, 200, scale, sprite_, true, 160); });
        // The drawn size is rounded, halves away from zero: at scale 2.5 the sprite is 10 x 8, as
        // 7.5 becomes 8, and starts at (195, 196).
        const int w = static_cast<int>(std::lround(4 * scale));
        const int h = static_cast<int>(std::lround(3 * scale));
        const int left = 200 - w / 2;
        const int top = 200 - h / 2;
        EXPECT_NE(plain, mirrored);
        EXPECT_EQ(CountChanged(plain), CountChanged(mirrored));
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const bool inside = x >= left && x < left + w && y >= top && y < top + h;
                const Color got = At(mirrored, x, y);
                if (!inside) {
                    ASSERT_EQ(got, kBackdrop) << x << ", " << y;
                    continue;
                }
                // The flip is about the drawn rectangle, not the centre point: with left 195 and w
                // 10, column 195 must match 204 of the plain picture.
                const int flipped = left + w - 1 - (x - left);
                ASSERT_EQ(got, At(plain, flipped, y)) << x << ", " << y;
            }
        }
    }
}

TEST_F(FadedTest, CutAtTheScreensEdgeShowsThePartOnScreen) {
    // Scaled 2, centred on (1, 1): the picture's 8 x 6 start 3 and 2 pixels off the screen.
    const std::vector<Color> cut =
        DrawnOverBackdrop([&] { DrawImageFaded(1, 1, 2.0, sprite_, true, 100); });
    // The same draw moved 100 pixels right and down, clear of the edges, is what the cut one is
    // compared with.
    const std::vector<Color> whole =
        DrawnOverBackdrop([&] { DrawImageFaded(101, 101, 2.0, sprite_, true, 100); });
    int shown = 0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const Color pixel = At(cut, x, y);
            EXPECT_EQ(pixel, At(whole, x + 100, y + 100)) << x << ", " << y;
            shown += pixel != kBackdrop ? 1 : 0;
        }
    }
    EXPECT_GT(shown, 0);
    // No changed pixel lies outside the corner, so the part cut off does not turn up elsewhere,
    // such as at the end of another row.
    EXPECT_EQ(CountChanged(cut), shown);
}

TEST_F(FadedTest, DrawsNothingWhereThereIsNothingToDrawAndTheObserverHearsNothing) {
    testsupport::RecordingObserver observer;
    SetPlatformObserver(&observer);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The far positions would overflow an int once half the size is taken off or the size added.
    // At scale 0.01 the sprite rounds to 0 x 0, and centred on column 645 it starts at 643, past
    // the last column.
    const struct {
        const char* what;
        int x, y;
        double scale;
        ImageHandle image;
        int alpha;
    } cases[] = {
        {"alpha 0", 100, 100, 1.0, sprite_, 0},
        {"negative alpha", 100, 100, 1.0, sprite_, -40},
        {"the failed handle", 100, 100, 1.0, ImageHandle(-1), 255},
        {"handle 0", 100, 100, 1.0, ImageHandle(0), 255},
        {"a handle never given", 100, 100, 1.0, ImageHandle(sprite_.Value() + 50), 255},
        {"scale 0", 100, 100, 0.0, sprite_, 255},
        {"negative scale", 100, 100, -2.0, sprite_, 255},
        {"scale not a number", 100, 100, nan, sprite_, 255},
        {"infinite scale", 100, 100, inf, sprite_, 255},
        {"scaled to nothing", 100, 100, 0.01, sprite_, 255},
        {"right of the screen", 645, 100, 1.0, sprite_, 255},
        {"above the screen", 100, -4, 1.0, sprite_, 255},
        {"far left", INT_MIN, 100, 1.0, sprite_, 255},
        {"far below", 100, INT_MAX, 1.0, sprite_, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CountChanged(DrawnOverBackdrop(
                      [&] { DrawImageFaded(c.x, c.y, c.scale, c.image, false, c.alpha); })),
                  0);
    }
    // The same sprite does draw with a usable scale and alpha.
    EXPECT_GT(
        CountChanged(DrawnOverBackdrop([&] { DrawImageFaded(100, 100, 1.0, sprite_, false, 1); })),
        0);
    // Faded draws are not reported to the observer, not even the last one above, which did paint.
    for (const auto& draw : observer.draws) {
        EXPECT_EQ(draw.kind, "rect") << "only the backdrop is heard";
    }
}

// The expected right and bottom are one past the last painted pixel. Where nothing is painted, {}
// will do, as the bounds are then not compared.
struct RectCase {
    const char* what;
    int x1, y1, x2, y2;
    bool filled;
    Painted expected;
};

TEST_F(DrawingTest, RectanglesExcludeTheirRightAndBottomEdges) {
    // An edge off the screen is left out, not moved to the border. The outline from -50 to 640 has
    // its right edge in column 639 and paints two rows of 640 and the 8 pixels between them; the
    // one reaching 641 has it in column 640 and paints nothing.
    const RectCase cases[] = {
        {"filled", 10, 20, 14, 23, true, {10, 20, 14, 23, 12}},
        {"outline", 10, 20, 15, 24, false, {10, 20, 15, 24, 14}}, // 5 + 5 + 2 + 2
        {"corners given backwards", 14, 23, 10, 20, true, {10, 20, 14, 23, 12}},
        {"one pixel", 3, 4, 4, 5, false, {3, 4, 4, 5, 1}},
        {"one pixel high outline", 3, 4, 9, 5, false, {3, 4, 9, 5, 6}},
        {"empty width", 5, 5, 5, 9, true, {}},
        {"empty height outline", 5, 5, 9, 5, false, {}},
        {"filled past every edge", INT_MIN, -5, INT_MAX, 3, true, {0, 0, 640, 3, 640 * 3}},
        {"outline just around the screen", -100000, -1, 641, 100000, false, {}},
        {"outline whose right edge is the last column",
         -50,
         10,
         640,
         20,
         false,
         {0, 10, 640, 20, 640 * 2 + 8}},
        {"entirely off screen", 700, 10, 800, 20, true, {}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearScreen();
        DrawRect(c.x1, c.y1, c.x2, c.y2, MakeColor(255, 255, 255), c.filled);
        PresentFrame();
        const Painted p = FindPainted(0);
        EXPECT_EQ(p.count, c.expected.count);
        if (c.expected.count > 0) {
            EXPECT_EQ(p.left, c.expected.left);
            EXPECT_EQ(p.top, c.expected.top);
            EXPECT_EQ(p.right, c.expected.right);
            EXPECT_EQ(p.bottom, c.expected.bottom);
        }
    }
}

TEST_F(DrawingTest, OutlineLeavesTheInsideAlone) {
    DrawRect(0, 0, 640, 480, MakeColor(0, 0, 255), true);
    DrawRect(100, 100, 110, 108, MakeColor(255, 0, 0), false);
    PresentFrame();
    EXPECT_EQ(ReadPresentedPixel(100, 100), 0xFF0000u);
    // The corner given as (110, 108) is excluded, so the outline's last pixel is (109, 107), and
    // column 110 and row 108 are still blue.
    EXPECT_EQ(ReadPresentedPixel(109, 107), 0xFF0000u);
    EXPECT_EQ(ReadPresentedPixel(105, 104), 0x0000FFu);
    EXPECT_EQ(ReadPresentedPixel(110, 104), 0x0000FFu);
    EXPECT_EQ(ReadPresentedPixel(105, 108), 0x0000FFu);
}

TEST_F(DrawingTest, ClearUsesTheClearColourAndColoursAreClamped) {
    // Each channel is clamped, not wrapped: keeping the low byte of 300 and -4 would give 0x2C and
    // 0xFC.
    EXPECT_EQ(MakeColor(300, -4, 0x12), 0xFF0012u);
    SetClearColor(10, 20, 30);
    ClearScreen();
    PresentFrame();
    EXPECT_EQ(ReadPresentedPixel(0, 0), 0x0A141Eu);
    EXPECT_EQ(ReadPresentedPixel(639, 479), 0x0A141Eu);
    EXPECT_EQ(ReadPresentedPixel(640, 0), 0u); // outside the picture
}

TEST_F(DrawingTest, ThePresentedPictureStaysUntilTheNextPresent) {
    DrawRect(0, 0, 10, 10, MakeColor(255, 0, 0), true);
    PresentFrame();
    ClearScreen();
    DrawRect(0, 0, 10, 10, MakeColor(0, 0, 255), true);
    // The blue rectangle is drawn but not yet presented, so the read still gives the red one.
    EXPECT_EQ(ReadPresentedPixel(5, 5), 0xFF0000u);
    PresentFrame();
    EXPECT_EQ(ReadPresentedPixel(5, 5), 0x0000FFu);
}

TEST_F(DrawingTest, ObserverHearsEveryDrawWithTheArgumentsGiven) {
    testsupport::RecordingObserver observer;
    SetPlatformObserver(&observer);
    DrawRect(-3, 4, 9, 7, 0, true);
    DrawImage(12, -13, ImageHandle(0), true);
    DrawImage(1, 2, ImageHandle(-1), false);
    DrawImageRotated(-5, 6, 2.5, 0.0, ImageHandle(999999), true, true);
    ClearScreen();
    PresentFrame();
    // Six calls but four draws: clearing and presenting are not reported. Draws with handles that
    // name no image are, with their numbers unchanged, so the observer hears what was asked for
    // and not what reached the screen.
    ASSERT_EQ(observer.draws.size(), 4u);
    EXPECT_EQ(observer.draws[0].kind, "rect");
    EXPECT_EQ(observer.draws[0].x, -3);
    EXPECT_EQ(observer.draws[1].kind, "image");
    EXPECT_EQ(observer.draws[1].y, -13);
    EXPECT_EQ(observer.draws[1].image.Value(), 0);
    EXPECT_EQ(observer.draws[2].image.Value(), -1);
    EXPECT_EQ(observer.draws[3].kind, "rotated");
    EXPECT_EQ(observer.draws[3].x, -5);
    EXPECT_EQ(observer.draws[3].image.Value(), 999999);
    EXPECT_DOUBLE_EQ(observer.draws[3].scale, 2.5);
    SetPlatformObserver(nullptr);
    DrawRect(0, 0, 1, 1, 0, true);
    EXPECT_EQ(observer.draws.size(), 4u);
}

TEST_F(DrawingTest, ScreenshotSavesThePresentedPicture) {
    DrawRect(0, 0, 640, 480, MakeColor(0, 0, 255), true);
    DrawRect(20, 30, 25, 33, MakeColor(255, 255, 0), true);
    PresentFrame();
    ClearScreen(); // not presented: the shot still shows the frame before
    ASSERT_TRUE(SaveScreenshot("file/shot.png"));
    EXPECT_FALSE(SaveScreenshot("no/such/folder/shot.png"));

    const ImageHandle shot = LoadImageFile("file/shot.png");
    ASSERT_NE(shot.Value(), -1);
    // Cleared before the shot is drawn back, so the pixels checked below can come from the saved
    // file alone.
    ClearScreen();
    DrawImage(0, 0, shot, false);
    PresentFrame();
    // Blue is given as the ground to ignore, which leaves the yellow 5 x 3 rectangle, 15 pixels.
    const Painted yellow = FindPainted(0x0000FF);
    EXPECT_EQ(yellow.left, 20);
    EXPECT_EQ(yellow.top, 30);
    EXPECT_EQ(yellow.right, 25);
    EXPECT_EQ(yellow.bottom, 33);
    EXPECT_EQ(yellow.count, 15);
    EXPECT_EQ(ReadPresentedPixel(22, 31), 0xFFFF00u);
}

} // namespace
