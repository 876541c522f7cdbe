// Images: the colour key and PNG alpha, cells, scaled / turned / mirrored draws, background
// decoding, failed loads, and the sprites' truncation toward zero.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>

#include "TestSupport.h"
#include "objects/DrawList.h"
#include "objects/Sprite.h"

namespace {

using testsupport::FindPainted;
using testsupport::Painted;
using testsupport::Pixels;

// Pixels for MakePng as 0xAARRGGBB, all opaque. K is the green that is left out as transparent
// unless a test sets another key colour before loading.
constexpr std::uint32_t R = 0xFFFF0000, Y = 0xFFFFFF00, B = 0xFF0000FF, W = 0xFFFFFFFF,
                        K = 0xFF00FF00, M = 0xFFFF00FF;

class ImageTest : public testsupport::OffscreenTest {
  protected:
    // A coloured ground, for tests where a transparent pixel must be told apart from a black one.
    void Backdrop(Color color) { DrawRect(0, 0, 640, 480, color, true); }
};

TEST_F(ImageTest, KeyColourAndPngAlphaAreTransparentOnlyWithTransparencyOn) {
    // red, key green, fully clear red, half-clear white
    const std::string path = MakePng("a.png", 4, 1, {R, K, 0x00FF0000, 0x80FFFFFF});
    const ImageHandle image = LoadImageFile(path.c_str());
    ASSERT_NE(image.Value(), -1);
    Backdrop(MakeColor(0, 0, 255));
    // One image drawn both ways, with transparency in row 10 and without it in row 20, so a single
    // load must keep the colours as well as what is needed to hide them.
    DrawImage(10, 10, image, true);
    DrawImage(10, 20, image, false);
    PresentFrame();

    EXPECT_EQ(ReadPresentedPixel(10, 10), 0xFF0000u);
    EXPECT_EQ(ReadPresentedPixel(11, 10), 0x0000FFu);
    EXPECT_EQ(ReadPresentedPixel(12, 10), 0x0000FFu);
    const Color half = ReadPresentedPixel(13, 10);
    // Half-clear white over blue brings red and green to about 128, with 3 to spare for rounding.
    // Blue is 255 in both layers and must stay exact.
    EXPECT_NEAR(static_cast<int>(half >> 16), 128, 3);
    EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 128, 3);
    EXPECT_EQ(half & 0xFF, 0xFFu);

    // Without transparency the alpha is ignored as well as the key: the fully clear red and the
    // half-clear white appear at full strength.
    EXPECT_EQ(ReadPresentedPixel(11, 20), 0x00FF00u);
    EXPECT_EQ(ReadPresentedPixel(12, 20), 0xFF0000u);
    EXPECT_EQ(ReadPresentedPixel(13, 20), 0xFFFFFFu);
}

TEST_F(ImageTest, TheKeyColourInForceAtLoadTimeIsTheOneThatCounts) {
    const std::string path = MakePng("k.png", 2, 1, {K, M});
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "background decoding" : "decoded at once");
        SetAsyncLoading(async);
        SetTransparentColor(255, 0, 255);
        const ImageHandle magentaKeyed = LoadImageFile(path.c_str());
        // The key changes while the first image may still be decoding, so that image must have
        // taken magenta along when it was asked for. Reading the key at the end of the decode
        // would give it green.
        SetTransparentColor(0, 255, 0);
        const ImageHandle greenKeyed = LoadImageFile(path.c_str());
        SetAsyncLoading(false);
        ClearScreen();
        DrawImage(0, 0, magentaKeyed, true);
        DrawImage(0, 1, greenKeyed, true);
        PresentFrame();
        // Keyed on magenta, the image shows its green pixel and hides the other; keyed on green,
        // it is the other way round.
        EXPECT_EQ(ReadPresentedPixel(0, 0), 0x00FF00u);
        EXPECT_EQ(ReadPresentedPixel(1, 0), 0u);
        EXPECT_EQ(ReadPresentedPixel(0, 1), 0u);
        EXPECT_EQ(ReadPresentedPixel(1, 1), 0xFF00FFu);
    }
}

TEST_F(ImageTest, CellsAreCutRowByRowAndNamed) {
    // A 3 x 2 sheet of 2 x 2 cells, each one colour.
    const std::uint32_t colours[6] = {0xFF100000, 0xFF200000, 0xFF300000,
                                      0xFF400000, 0xFF500000, 0xFF600000};
    Pixels sheet(std::size_t{6} * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Cells are numbered left to right, then down: the pixel at (4, 2) belongs to cell (2
            // / 2) * 3 + 4 / 2 = 5.
            sheet[static_cast<std::size_t>(y) * 6 + static_cast<std::size_t>(x)] =
                colours[(y / 2) * 3 + x / 2];
        }
    }
    const std::string path = MakePng("sheet.png", 6, 4, sheet);
    // Six entries for the five cells asked for, although the sheet has a sixth cell too; the last
    // entry's own value must survive the call.
    ImageHandle handles[6] = {ImageHandle(7), ImageHandle(7), ImageHandle(7),
                              ImageHandle(7), ImageHandle(7), ImageHandle(12345)};
    ASSERT_EQ(LoadImageCells(path.c_str(), 5, 3, 2, 2, 2, handles), 0);
    EXPECT_EQ(handles[5].Value(), 12345) << "only the cells asked for are written";
    std::set<int> distinct;
    for (int i = 0; i < 5; ++i) {
        distinct.insert(handles[i].Value());
    }
    EXPECT_EQ(distinct.size(), 5u);
    // Neither 0 nor -1 is ever the handle of an image, so a load that succeeded must give back
    // neither.
    EXPECT_EQ(distinct.count(0) + distinct.count(-1), 0u);

    for (int i = 0; i < 5; ++i) {
        DrawImage(i * 10, 0, handles[i], true);
    }
    PresentFrame();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadPresentedPixel(i * 10, 0), colours[i] & 0xFFFFFF);
        EXPECT_EQ(ReadPresentedPixel(i * 10 + 1, 1), colours[i] & 0xFFFFFF);
        // The cells are 2 x 2 and drawn 10 apart, so one cut too wide or too high would paint part
        // of its neighbour at these two points.
        EXPECT_EQ(ReadPresentedPixel(i * 10 + 2, 0), 0u);
        EXPECT_EQ(ReadPresentedPixel(i * 10, 2), 0u);
    }

    // The name is the path and the cell's number. An image loaded whole counts as cell 0, and a
    // handle that stands for no image has an empty name.
    EXPECT_EQ(ImageName(handles[4]), path + "#4");
    EXPECT_EQ(ImageName(LoadImageFile(path.c_str())), path + "#0");
    EXPECT_EQ(ImageName(ImageHandle(0)), "");
    EXPECT_EQ(ImageName(ImageHandle(-1)), "");
}

TEST_F(ImageTest, SheetsThatCannotBeCutFail) {
    const std::string path = MakePng("small.png", 4, 4, Pixels(16, R));
    // Against a picture of 4 x 4: a grid of 2 x 2 holds four cells and not five, three cells 2
    // wide need 6 columns, and two cells 3 high need 6 rows.
    struct Case {
        const char* what;
        int count, across, down, w, h;
    } const cases[] = {
        {"more cells than the grid holds", 5, 2, 2, 2, 2},
        {"grid wider than the picture", 3, 3, 1, 2, 2},
        {"grid taller than the picture", 2, 1, 2, 2, 3},
        {"cells without width", 1, 1, 1, 0, 2},
        {"no cells", 0, 1, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageHandle handles[6];
        for (ImageHandle& handle : handles) {
            // An unset handle is already -1, so each one starts at 7 to show that the failed call
            // itself wrote the -1.
            handle = ImageHandle(7);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadImageCells(path.c_str(), c.count, c.across, c.down, c.w, c.h, handles), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        // With a count of 0 there is no handle to look at, and the case rests on the return value
        // and the message.
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(handles[i].Value(), -1);
        }
        EXPECT_NE(err.find(path), std::string::npos) << err;
    }
}

TEST_F(ImageTest, FailedLoadsReturnMinusOneWithOneLineNamingTheFile) {
    ASSERT_TRUE(testsupport::WriteBytes("file/text.png", {'h', 'e', 'l', 'l', 'o'}));
    ASSERT_TRUE(testsupport::WriteBytes("file/empty.png", {}));
    for (bool async : {false, true}) {
        SetAsyncLoading(async);
        for (const char* path : {"file/missing.png", "file/text.png", "file/empty.png"}) {
            SCOPED_TRACE(std::string(path) + (async ? " (background)" : ""));
            testing::internal::CaptureStderr();
            EXPECT_EQ(LoadImageFile(path).Value(), -1);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find(path), std::string::npos) << err;
            // Exactly one line: a second message, from a decoder or from a repeated report, would
            // fail here.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
}

TEST_F(ImageTest, CutOrDamagedFilesFailAtLoadTimeEitherWay) {
    const std::vector<unsigned char> good = testsupport::EncodePng(8, 8, Pixels(64, R));
    std::vector<unsigned char> cut = good;
    // Twenty bytes take away the 12-byte chunk that ends a PNG and the tail of the chunk before
    // it.
    cut.resize(good.size() - 20);
    std::vector<unsigned char> damaged = good;
    damaged[50] ^= 0x10; // inside the picture data: the checksum no longer matches
    ASSERT_TRUE(testsupport::WriteBytes("file/cut.png", cut));
    ASSERT_TRUE(testsupport::WriteBytes("file/damaged.png", damaged));
    // In the background the pixels are decoded later, so the load has to check the file's chunks
    // before it gives out a handle; otherwise these files would get a valid one here.
    for (bool async : {false, true}) {
        SetAsyncLoading(async);
        for (const char* path : {"file/cut.png", "file/damaged.png"}) {
            SCOPED_TRACE(std::string(path) + (async ? " (background)" : ""));
            testing::internal::CaptureStderr();
            EXPECT_EQ(LoadImageFile(path).Value(), -1);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find(path), std::string::npos) << err;
        }
    }
}

// What the loader refuses before decoding, with one line naming the file and why: a picture
// beyond 4096 pixels on a side (by its header), a picture in another format named .png, a file
// over 64 MB (by its size, unread).
TEST_F(ImageTest, HostileFilesAreRefusedBeforeDecoding) {
    ASSERT_TRUE(
        testsupport::WriteBytes("file/wide.png", testsupport::EncodePng(4097, 1, Pixels(4097, R))));
    ASSERT_TRUE(
        testsupport::WriteBytes("file/tall.png", testsupport::EncodePng(1, 4097, Pixels(4097, R))));
    ASSERT_TRUE(
        testsupport::WriteBytes("file/edge.png", testsupport::EncodePng(4096, 1, Pixels(4096, R))));
    // A 1 x 1 BMP, which the image library reads happily whatever the file is called.
    std::vector<unsigned char> bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                      0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1, 0, 24, 0};
    // The headers take 54 bytes and the single row 3, padded to 4, which makes 58. Colours are
    // stored blue, green, red, so byte 56 is the red one.
    bmp.resize(58, 0);
    bmp[56] = 0xFF;
    ASSERT_TRUE(testsupport::WriteBytes("file/bitmap.png", bmp));
    ASSERT_TRUE(testsupport::WriteBytes("file/huge.png", {}));
    std::filesystem::resize_file("file/huge.png",
                                 std::uintmax_t{65} * 1024 * 1024); // sparse: no disk used

    const struct {
        const char* path;
        const char* why;
    } refused[] = {
        {"file/wide.png", "4097 x 1 pixels, larger than 4096 on a side"},
        {"file/tall.png", "1 x 4097 pixels, larger than 4096 on a side"},
        {"file/bitmap.png", "not a PNG file"},
        {"file/huge.png", "larger than 64 MB"},
    };
    for (bool async : {false, true}) {
        SetAsyncLoading(async);
        for (const auto& c : refused) {
            SCOPED_TRACE(std::string(c.path) + (async ? " (background)" : ""));
            testing::internal::CaptureStderr();
            EXPECT_EQ(LoadImageFile(c.path).Value(), -1);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find(c.path), std::string::npos) << err;
            // A decode that failed later would also give -1 and name the file. The reason shows
            // that the check meant for this file is the one that stopped it.
            EXPECT_NE(err.find(c.why), std::string::npos) << err;
        }
        // Exactly 4096 on a side is still allowed, so the limit is tested from both sides and in
        // both ways of loading.
        EXPECT_GE(LoadImageFile("file/edge.png").Value(), 0);
    }
    SetAsyncLoading(false);
}

TEST_F(ImageTest, PictureDataThatFailsToDecodeInTheBackgroundDrawsNothing) {
    // Sound chunks around picture data the decoder cannot inflate.
    const std::vector<unsigned char> png =
        testsupport::AssemblePng(8, 8, {0x78, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_TRUE(testsupport::WriteBytes("file/bad.png", png));
    // The warning comes when the finished decode is taken up: at the end of the loading if the
    // decoder was quick enough, else at the first draw. Either way, once.
    testing::internal::CaptureStderr();
    SetAsyncLoading(true);
    const ImageHandle image = LoadImageFile("file/bad.png");
    SetAsyncLoading(false);
    // Drawn without transparency, so an empty screen cannot be the key colour's doing, and drawn
    // twice, to show that the failure is not reported again at the second draw.
    DrawImage(0, 0, image, false);
    DrawImage(0, 0, image, false);
    PresentFrame();
    const std::string err = testing::internal::GetCapturedStderr();
    // Asserted after the capture has ended: a fatal failure leaves the test at once, and before
    // that point it would leave stderr captured.
    ASSERT_NE(image.Value(), -1) << "the chunks are fine: the handle comes at once";
    EXPECT_EQ(FindPainted(0).count, 0);
    std::size_t ours = 0;
    // The search starts at the warning naming this file and goes on to later ones with the same
    // prefix, so lines another library prints are not counted. If the first search finds nothing,
    // the count stays 0 and the test fails.
    for (std::size_t at = err.find("velkaronde: warning: cannot load image file/bad.png");
         at != std::string::npos; at = err.find("velkaronde: warning:", at + 1)) {
        ++ours;
    }
    EXPECT_EQ(ours, 1u) << "one warning of ours: " << err;
}

TEST_F(ImageTest, BackgroundDecodingDrawsExactlyLikeDecodingAtOnce) {
    Pixels picture(std::size_t{40} * 30);
    for (int i = 0; i < 40 * 30; ++i) {
        // Every seventh pixel is the key green and the rest get scattered colours. The product
        // wraps at 32 bits and the shift leaves 24 of them, so the top byte stays 0xFF and the
        // pixel opaque: i = 1 gives 0xFF9E3779.
        picture[static_cast<std::size_t>(i)] =
            (i % 7 == 0) ? K : 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    const std::string path = MakePng("big.png", 40, 30, picture);
    const ImageHandle now = LoadImageFile(path.c_str());
    SetAsyncLoading(true);
    const ImageHandle later = LoadImageFile(path.c_str());
    ImageHandle cells[4];
    ASSERT_EQ(LoadImageCells(path.c_str(), 4, 2, 2, 20, 15, cells), 0);
    SetAsyncLoading(false);
    ASSERT_NE(now.Value(), -1);
    ASSERT_NE(later.Value(), -1);
    DrawImage(0, 0, now, true);
    DrawImage(100, 0, later, true); // drawn before anything waited for the decode
    // The four 20 x 15 quarters, laid side by side from (200, 0), make the whole picture again, so
    // one loop can compare it with the other two copies.
    DrawImage(200, 0, cells[0], true);
    DrawImage(220, 0, cells[1], true);
    DrawImage(200, 15, cells[2], true);
    DrawImage(220, 15, cells[3], true);
    PresentFrame();
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Color expected = ReadPresentedPixel(x, y);
            ASSERT_EQ(ReadPresentedPixel(100 + x, y), expected) << x << "," << y;
            ASSERT_EQ(ReadPresentedPixel(200 + x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(ReadPresentedPixel(0, 0), 0u) << "pixel 0 is key green";
}

TEST_F(ImageTest, RotatedDrawsAreCentredScaledMirroredAndTurned) {
    const ImageHandle quad = LoadImageFile(MakePng("quad.png", 2, 2, {R, Y, B, W}).c_str());
    const ImageHandle pair = LoadImageFile(MakePng("pair.png", 2, 1, {R, B}).c_str());
    const ImageHandle odd = LoadImageFile(MakePng("odd.png", 3, 3, Pixels(9, W)).c_str());
    const ImageHandle bar =
        LoadImageFile(MakePng("bar.png", 4, 2, {R, Y, Y, Y, B, B, B, B}).c_str());
    const ImageHandle keyed = LoadImageFile(MakePng("keyed.png", 2, 1, {K, W}).c_str());

    {
        SCOPED_TRACE("scale 3, nearest neighbour, centred");
        ClearScreen();
        DrawImageRotated(100, 100, 3.0, 0.0, quad, true, false);
        PresentFrame();
        const Painted p = FindPainted(0);
        // 2 x 2 at scale 3 is 6 x 6 and starts at 100 - 6 / 2 = 97. Each source pixel becomes a 3
        // x 3 block, so red ends in column 99 and yellow starts in column 100 with no mixed colour
        // between.
        EXPECT_EQ(p.left, 97);
        EXPECT_EQ(p.top, 97);
        EXPECT_EQ(p.right, 103);
        EXPECT_EQ(p.bottom, 103);
        EXPECT_EQ(p.count, 36);
        EXPECT_EQ(ReadPresentedPixel(99, 99), 0xFF0000u);
        EXPECT_EQ(ReadPresentedPixel(100, 99), 0xFFFF00u);
        EXPECT_EQ(ReadPresentedPixel(99, 100), 0x0000FFu);
        EXPECT_EQ(ReadPresentedPixel(102, 102), 0xFFFFFFu);
    }
    {
        SCOPED_TRACE("odd size at scale 1");
        ClearScreen();
        DrawImageRotated(50, 50, 1.0, 0.0, odd, true, false);
        PresentFrame();
        const Painted p = FindPainted(0);
        // Half of 3 is 1 in whole numbers, so the picture starts at 49 and its middle pixel falls
        // on (50, 50).
        EXPECT_EQ(p.left, 49);
        EXPECT_EQ(p.top, 49);
        EXPECT_EQ(p.count, 9);
    }
    {
        SCOPED_TRACE("mirrored, at scale 1 and 3");
        ClearScreen();
        DrawImageRotated(100, 100, 1.0, 0.0, pair, true, true);
        DrawImageRotated(100, 200, 1.0, 0.0, pair, true, false);
        DrawImageRotated(300, 300, 3.0, 0.0, pair, true, true);
        PresentFrame();
        // The pair is 2 x 1, so centred on (100, 100) it covers columns 99 and 100 of row 100,
        // half its height rounding down to 0.
        EXPECT_EQ(ReadPresentedPixel(99, 100), 0x0000FFu);
        EXPECT_EQ(ReadPresentedPixel(100, 100), 0xFF0000u);
        EXPECT_EQ(ReadPresentedPixel(99, 200), 0xFF0000u);
        EXPECT_EQ(ReadPresentedPixel(100, 200), 0x0000FFu);
        for (int x = 297; x < 303; ++x) {
            // At scale 3 the pair is 6 x 3 and starts at (297, 299); mirrored, its three blue
            // columns come before the three red.
            EXPECT_EQ(ReadPresentedPixel(x, 299), x < 300 ? 0x0000FFu : 0xFF0000u) << x;
        }
    }
    {
        SCOPED_TRACE("a quarter turn is clockwise on screen");
        ClearScreen();
        DrawImageRotated(200, 200, 1.0, M_PI / 2, bar, true, false);
        PresentFrame();
        const Painted p = FindPainted(0);
        // The 4 x 2 bar becomes 2 x 4. Its place is checked loosely: the centre, one column in
        // from the left and two rows down from the top, may be one pixel off either way. The
        // colours are then read relative to the bounds found.
        EXPECT_EQ(p.right - p.left, 2);
        EXPECT_EQ(p.bottom - p.top, 4);
        EXPECT_EQ(p.count, 8);
        EXPECT_LE(std::abs(p.left + 1 - 200), 1);
        EXPECT_LE(std::abs(p.top + 2 - 200), 1);
        // The top row (red first) turns into the right column, read from the top.
        EXPECT_EQ(ReadPresentedPixel(p.right - 1, p.top), 0xFF0000u);
        EXPECT_EQ(ReadPresentedPixel(p.right - 1, p.top + 1), 0xFFFF00u);
        for (int y = p.top; y < p.bottom; ++y) {
            EXPECT_EQ(ReadPresentedPixel(p.left, y), 0x0000FFu);
        }
    }
    {
        SCOPED_TRACE("turned and mirrored draws keep the key colour transparent");
        ClearScreen();
        DrawImageRotated(50, 50, 2.0, 0.0, keyed, true, true);
        DrawImageRotated(50, 100, 1.0, M_PI, keyed, true, false);
        PresentFrame();
        // Mirrored at scale 2, the white pixel is a 2 x 2 block in columns 48 and 49; the half
        // turn at scale 1 adds one pixel more.
        EXPECT_EQ(FindPainted(0).count, 4 + 1);
        EXPECT_EQ(ReadPresentedPixel(48, 49), 0xFFFFFFu); // the white pixel, mirrored left
    }
    {
        SCOPED_TRACE("nothing for a scale of 0, below 0, not a number or beyond reason");
        ClearScreen();
        // At 1e9 the picture would be two thousand million pixels wide. It is dropped whole, not
        // shown as a screen filled by one of its colours.
        for (double scale : {0.0, -1.0, std::nan(""), 1e9}) {
            DrawImageRotated(320, 240, scale, 0.0, quad, true, false);
        }
        DrawImageRotated(320, 240, 1.0, std::nan(""), quad, true, false);
        PresentFrame();
        EXPECT_EQ(FindPainted(0).count, 0);
    }
}

TEST_F(ImageTest, SpritesTruncateTowardZero) {
    const std::string path = MakePng("sprite.png", 2, 2, {R, Y, B, W});
    const CSprite sprite(path, "none");
    testsupport::RecordingObserver observer;
    SetPlatformObserver(&observer);
    DrawList picture;
    // The fraction is dropped: -0.5 becomes 0 and -1.5 becomes -1. Rounding down would give -1 and
    // -2 and move the picture by a pixel.
    sprite.DrawPlain(picture, 0, -0.5f, 10.0f);
    sprite.DrawPlain(picture, 0, -1.5f, 20.0f);
    sprite.DrawPlain(picture, 0, 100.0f, -1.5f);
    sprite.DrawFrame(picture, 0, -0.5f, 30.0f, 0.0f, 1.0f, false);
    sprite.DrawFrame(picture, 0, -1.5f, 40.0f, 0.0f, 1.0f, false);
    ShowPicture(picture);
    PresentFrame();
    ASSERT_EQ(observer.draws.size(), 5u);
    // For the two DrawFrame calls these are centres and not left edges: -0.5 gives the centre 0,
    // and the 2 x 2 picture then starts at column -1 and row 29.
    const int expectedX[5] = {0, -1, 100, 0, -1};
    const int expectedY[5] = {10, 20, -1, 30, 40};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(observer.draws[static_cast<std::size_t>(i)].x, expectedX[i]) << i;
        EXPECT_EQ(observer.draws[static_cast<std::size_t>(i)].y, expectedY[i]) << i;
        EXPECT_EQ(observer.draws[static_cast<std::size_t>(i)].image, sprite.handles[0]) << i;
    }
    EXPECT_EQ(ReadPresentedPixel(0, 10), 0xFF0000u); // at 0: whole picture
    EXPECT_EQ(ReadPresentedPixel(1, 10), 0xFFFF00u);
    EXPECT_EQ(ReadPresentedPixel(0, 20), 0xFFFF00u); // at -1: right column only
    EXPECT_EQ(ReadPresentedPixel(1, 20), 0u);
    EXPECT_EQ(ReadPresentedPixel(100, 0), 0x0000FFu); // at y -1: bottom row only
    EXPECT_EQ(ReadPresentedPixel(0, 29), 0xFFFF00u);  // centred on 0: right column at 0
    EXPECT_EQ(ReadPresentedPixel(1, 29), 0u);
    EXPECT_EQ(ReadPresentedPixel(0, 39), 0u); // centred on -1: off the screen
}

TEST_F(ImageTest, ThePlayerSheetKeepsAllFiftyFourCells) {
    const std::string path =
        MakePng("player.png", 9 * 48, 6 * 48, Pixels(std::size_t{9} * 48 * 6 * 48, W));
    SetAsyncLoading(true); // as the sprite does it; it switches it off again
    const CSprite sheet(path, 54, 9, 6, 48, 48, "none");
    const CSprite whole(path, "none");
    EXPECT_EQ(sheet.cellCount, 54);
    ASSERT_EQ(sheet.handles.size(), 54u);
    std::set<int> distinct;
    for (const ImageHandle handle : sheet.handles) {
        distinct.insert(handle.Value());
    }
    // A set drops duplicates, so 54 values mean that no two cells share a handle. Counted from 0,
    // the last of them is cell 53.
    EXPECT_EQ(distinct.size(), 54u);
    EXPECT_EQ(distinct.count(-1), 0u);
    EXPECT_EQ(ImageName(sheet.handles[53]), path + "#53");
    EXPECT_EQ(whole.cellCount, 1);
    EXPECT_EQ(ImageName(whole.handles[0]), path + "#0");
    DrawList picture;
    // The last cell lies in the sheet's bottom right corner. The sheet is white throughout, so 48
    // * 48 painted pixels show that this cell was cut to its full size.
    sheet.DrawPlain(picture, 53, 0.0f, 0.0f);
    ShowPicture(picture);
    PresentFrame();
    EXPECT_EQ(FindPainted(0).count, 48 * 48);
}

} // namespace
