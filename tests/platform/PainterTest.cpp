// The renderer painter the web host draws with (sdl/RendererVideo.cpp), here on SDL's software
// renderer over a small picture: faded draws blend, leave the key out, mirror, and leave the
// picture's texture at full strength.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/RendererVideo.h"

namespace {

using platform_host::Rect;

constexpr int kSide = 16;
constexpr Color kBackdrop = 0x402010;

class PainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(target_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        painter_ = sdl_host::MakeRendererPainter(renderer_);
        // red, the key colour (its alpha cleared, as the decoder leaves it), blue, white
        const std::uint8_t rgba[] = {255, 0, 0,   255, 0,   255, 0,   0,
                                     0,   0, 255, 255, 255, 255, 255, 255};
        platform_host::PixelView view;
        view.pixels = rgba;
        view.width = 4;
        view.height = 1;
        view.pitch = 16;
        std::string error;
        picture_ = painter_->MakePicture(view, 0x00FF00, error);
        ASSERT_NE(picture_, nullptr) << error;
    }

    void TearDown() override {
        picture_.reset();
        painter_.reset();
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        SDL_FreeSurface(target_);
    }

    // The sprite's row after drawing it over the backdrop at (4, 4), 4 x 1.
    std::vector<std::uint32_t> Row(bool faded, bool mirrored, int alpha) {
        const Rect all{0, 0, kSide, kSide};
        painter_->FillRects(&all, 1, kBackdrop);
        const Rect cell{0, 0, 4, 1};
        const Rect at{4, 4, 4, 1};
        if (faded) {
            painter_->DrawFaded(*picture_, cell, at, mirrored, alpha);
        } else {
            painter_->DrawTurned(*picture_, cell, at, 0.0, mirrored, true);
        }
        std::vector<std::uint32_t> row(4);
        EXPECT_TRUE(painter_->ReadPresented(at, row.data()));
        return row;
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<platform_host::Video> painter_;
    std::unique_ptr<platform_host::Picture> picture_;
};

// Within one step of (picture * alpha + backdrop * (255 - alpha)) / 255, each channel: SDL's own
// rounding is its own.
void ExpectBlend(std::uint32_t got, std::uint32_t over, int alpha) {
    for (int shift : {16, 8, 0}) {
        const int picture = static_cast<int>((over >> shift) & 0xFF);
        const int under = static_cast<int>((kBackdrop >> shift) & 0xFF);
        const int want = (picture * alpha + under * (255 - alpha) + 127) / 255;
        EXPECT_LE(std::abs(static_cast<int>((got >> shift) & 0xFF) - want), 1)
            << std::hex << got << " against " << over << " at " << std::dec << alpha;
    }
}

TEST_F(PainterTest, FadedDrawsBlendMirrorAndLeaveTheKeyOut) {
    EXPECT_EQ(Row(true, false, 255), Row(false, false, 0));
    EXPECT_EQ(Row(true, true, 255), Row(false, true, 0));
    for (int alpha : {64, 128, 200}) {
        SCOPED_TRACE(alpha);
        const std::vector<std::uint32_t> plain = Row(true, false, alpha);
        ExpectBlend(plain[0], 0xFF0000, alpha);
        EXPECT_EQ(plain[1], kBackdrop);
        ExpectBlend(plain[2], 0x0000FF, alpha);
        ExpectBlend(plain[3], 0xFFFFFF, alpha);
        const std::vector<std::uint32_t> mirrored = Row(true, true, alpha);
        EXPECT_EQ(mirrored, (std::vector<std::uint32_t>{plain[3], plain[2], plain[1], plain[0]}));
    }
}

TEST_F(PainterTest, AFadedDrawLeavesThePictureDrawingAsBefore) {
    const std::vector<std::uint32_t> before = Row(false, false, 0);
    EXPECT_EQ(before, (std::vector<std::uint32_t>{0xFF0000, kBackdrop, 0x0000FF, 0xFFFFFF}));
    Row(true, false, 60);
    EXPECT_EQ(Row(false, false, 0), before) << "at full strength again";
}

} // namespace
