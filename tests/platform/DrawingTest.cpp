// Rectangles and the picture as presented, read back pixel by pixel on the offscreen host.
#include <climits>

#include "TestSupport.h"

namespace {

using testsupport::FindPainted;
using testsupport::Painted;

class DrawingTest : public testsupport::OffscreenTest {};

struct RectCase {
    const char* what;
    int x1, y1, x2, y2;
    bool filled;
    Painted expected;
};

TEST_F(DrawingTest, RectanglesExcludeTheirRightAndBottomEdges) {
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
    EXPECT_EQ(ReadPresentedPixel(109, 107), 0xFF0000u);
    EXPECT_EQ(ReadPresentedPixel(105, 104), 0x0000FFu);
    EXPECT_EQ(ReadPresentedPixel(110, 104), 0x0000FFu);
    EXPECT_EQ(ReadPresentedPixel(105, 108), 0x0000FFu);
}

TEST_F(DrawingTest, ClearUsesTheClearColourAndColoursAreClamped) {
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
    ClearScreen();
    DrawImage(0, 0, shot, false);
    PresentFrame();
    const Painted yellow = FindPainted(0x0000FF);
    EXPECT_EQ(yellow.left, 20);
    EXPECT_EQ(yellow.top, 30);
    EXPECT_EQ(yellow.right, 25);
    EXPECT_EQ(yellow.bottom, 33);
    EXPECT_EQ(yellow.count, 15);
    EXPECT_EQ(ReadPresentedPixel(22, 31), 0xFFFF00u);
}

} // namespace
