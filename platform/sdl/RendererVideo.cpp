/*
 * Turns drawing calls into SDL render calls, and holds the window and renderer they end up in. A
 * painter works on a renderer it is lent, with textures as its pictures; the host side owns the
 * SDL objects and hands drawing to the painter it holds. Set-up runs in order: StartSdlVideo,
 * OpenWindow, MakeRenderer, then MakeFrameTexture, as each needs what came before. The painter
 * must be set before the first drawing call, because the pass-on methods do not test it. SDL keeps
 * blend modes and texture mods between calls, so drawing methods set what they need or put it
 * back.
 */
#include "platform/sdl/RendererVideo.h"

#include "platform/SdlViews.h"

namespace sdl_host {

using platform_host::PixelView;
using platform_host::Rect;
using sdl_views::ToSdl;

namespace {

// Owns its texture, so copying is barred: two copies would destroy it twice. SDL_DestroyRenderer
// frees a renderer's textures as well, so a picture has to go before its renderer does.
struct TexturePicture : platform_host::Picture {
    explicit TexturePicture(SDL_Texture* t) : texture(t) {}
    ~TexturePicture() override { SDL_DestroyTexture(texture); }
    TexturePicture(const TexturePicture&) = delete;
    TexturePicture& operator=(const TexturePicture&) = delete;
    SDL_Texture* texture;
};

// An opaque draw colour from 0x00RRGGBB, with `alpha`.
void SetDrawColor(SDL_Renderer* renderer, Color color, int alpha = 0xFF) {
    // 0x00FF8040 splits into red 0xFF, green 0x80 and blue 0x40. Alpha is clamped before the cast,
    // which would otherwise wrap 300 round to 44 instead of giving 255.
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>((color >> 16) & 0xFF),
                           static_cast<Uint8>((color >> 8) & 0xFF),
                           static_cast<Uint8>(color & 0xFF),
                           static_cast<Uint8>(alpha < 0     ? 0
                                              : alpha > 255 ? 255
                                                            : alpha));
}

// The picture's texture, set to blend (transparent) or to copy.
SDL_Texture* PrepareTexture(platform_host::Picture& picture, bool transparent) {
    // The cast is unchecked, so the picture must be one that RendererPainter made. The mode is set
    // on each use because the texture keeps whatever the last draw left.
    SDL_Texture* texture = static_cast<TexturePicture&>(picture).texture;
    SDL_SetTextureBlendMode(texture, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return texture;
}

class RendererPainter : public platform_host::Video {
  public:
    explicit RendererPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

    bool Start(const platform_host::Settings&) override { return true; }
    void SetWindowed(bool) override {}
    void SetTitle(const std::string&) override {}

    void Clear(Color color) override {
        // SDL_RenderClear fills the whole target and does not blend, so no blend mode is needed
        // first.
        SetDrawColor(renderer_, color);
        SDL_RenderClear(renderer_);
    }

    void FillRects(const Rect* rects, int count, Color color) override {
        // Without blending the colour replaces what is there. One setting serves the whole loop; a
        // count of zero draws nothing.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SetDrawColor(renderer_, color);
        for (int i = 0; i < count; ++i) {
            const SDL_Rect rect = ToSdl(rects[i]);
            SDL_RenderFillRect(renderer_, &rect);
        }
    }

    void Shade(const Rect& area, Color color, int alpha) override {
        // Blending weighs the colour against the target by alpha: black at 128 over a channel of
        // 200 leaves about 100. The mode goes back to none afterwards.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SetDrawColor(renderer_, color, alpha);
        const SDL_Rect rect = ToSdl(area);
        SDL_RenderFillRect(renderer_, &rect);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    }

    // The colour key is ignored; transparency comes from the pixels' own alpha. Nearest scaling
    // keeps hard edges when a cell is stretched, whereas MakeBlendedPicture leaves the texture's
    // scale mode alone.
    std::unique_ptr<platform_host::Picture> MakePicture(const PixelView& rgba, Color,
                                                        std::string& error) override {
        std::unique_ptr<platform_host::Picture> picture = MakeBlendedPicture(rgba, error);
        if (picture != nullptr) {
            SDL_SetTextureScaleMode(static_cast<TexturePicture&>(*picture).texture,
                                    SDL_ScaleModeNearest);
        }
        return picture;
    }

    std::unique_ptr<platform_host::Picture> MakeBlendedPicture(const PixelView& pixels,
                                                               std::string& error) override {
        // SDL copies the pixels into the texture, so the surface can be freed straight away. A
        // null surface gives a null texture, so the one test below catches both failures, and
        // SDL_FreeSurface accepts null.
        SDL_Surface* surface = sdl_views::WrapPixels(pixels);
        SDL_Texture* texture =
            surface != nullptr ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
        SDL_FreeSurface(surface);
        if (texture == nullptr) {
            error = SDL_GetError();
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return std::make_unique<TexturePicture>(texture);
    }

    void Draw(platform_host::Picture& picture, const Rect& cell, const Rect& at,
              bool transparent) override {
        const SDL_Rect from = ToSdl(cell);
        const SDL_Rect to = ToSdl(at);
        // The cell is cut from the texture and stretched to fit the target rectangle when their
        // sizes differ.
        SDL_RenderCopy(renderer_, PrepareTexture(picture, transparent), &from, &to);
    }

    void DrawTurned(platform_host::Picture& picture, const Rect& cell, const Rect& at,
                    double degrees, bool mirrored, bool transparent) override {
        const SDL_Rect from = ToSdl(cell);
        const SDL_Rect to = ToSdl(at);
        // Degrees run clockwise, and the null centre makes the turn go about the middle of the
        // target rectangle.
        SDL_RenderCopyEx(renderer_, PrepareTexture(picture, transparent), &from, &to, degrees,
                         nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }

    // The texture is left set to copy.
    void DrawAdded(platform_host::Picture& picture, const Rect& cell, const Rect& at, bool mirrored,
                   int strength) override {
        SDL_Texture* texture = static_cast<TexturePicture&>(picture).texture;
        // The level scales the picture before it is added. At strength 128 an opaque channel of
        // 200 adds about 100, so 180 beneath becomes 255, the sum being capped there.
        const auto level = static_cast<Uint8>(strength < 0 ? 0 : strength > 255 ? 255 : strength);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
        SDL_SetTextureColorMod(texture, level, level, level);
        const SDL_Rect from = ToSdl(cell);
        const SDL_Rect to = ToSdl(at);
        SDL_RenderCopyEx(renderer_, texture, &from, &to, 0.0, nullptr,
                         mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        // The colour mod belongs to the texture, so leaving it would darken the picture's next
        // ordinary draw.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }

    // The texture's alpha mod and blend mode are put back as they were.
    void DrawFaded(platform_host::Picture& picture, const Rect& cell, const Rect& at, bool mirrored,
                   int alpha) override {
        SDL_Texture* texture = static_cast<TexturePicture&>(picture).texture;
        // These starting values are what gets put back if SDL cannot report the current ones.
        Uint8 oldAlpha = 0xFF;
        SDL_BlendMode oldBlend = SDL_BLENDMODE_BLEND;
        SDL_GetTextureAlphaMod(texture, &oldAlpha);
        SDL_GetTextureBlendMode(texture, &oldBlend);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // The alpha mod multiplies each pixel's own alpha: 128 in the pixel and 128 here blend as
        // about 64.
        SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha < 0     ? 0
                                                           : alpha > 255 ? 255
                                                                         : alpha));
        const SDL_Rect from = ToSdl(cell);
        const SDL_Rect to = ToSdl(at);
        SDL_RenderCopyEx(renderer_, texture, &from, &to, 0.0, nullptr,
                         mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_SetTextureAlphaMod(texture, oldAlpha);
        SDL_SetTextureBlendMode(texture, oldBlend);
    }

    void FinishFrame() override {}
    void ShowFrame() override {}

    // From what the renderer draws into.
    bool ReadPresented(const Rect& area, std::uint32_t* pixels) override {
        const SDL_Rect rect = ToSdl(area);
        // Rows are packed with no gap, four bytes a pixel, so the buffer must hold w * h values.
        if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGB888, pixels, area.w * 4) !=
            0) {
            return false;
        }
        const std::size_t count =
            static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
        // The format leaves the top byte unused, so it is masked off to give plain 0x00RRGGBB:
        // 0xFF102030 becomes 0x102030.
        for (std::size_t i = 0; i < count; ++i) {
            pixels[i] &= 0xFFFFFF;
        }
        return true;
    }

  private:
    // Borrowed: it must outlive the painter, which never destroys it.
    SDL_Renderer* renderer_;
};

} // namespace

std::unique_ptr<platform_host::Video> MakeRendererPainter(SDL_Renderer* renderer) {
    return std::make_unique<RendererPainter>(renderer);
}

// ---- The window and its renderer ----

RendererVideo::~RendererVideo() {
    // The painter goes first because it may still use the renderer; left to member destruction it
    // would outlast it. Then the frame texture, its renderer, the window and SDL itself, each
    // after what depends on it. The tests let a start that failed half way be torn down too.
    painter_.reset();
    if (frame_ != nullptr) {
        SDL_DestroyTexture(frame_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (sdlStarted_) {
        SDL_Quit();
    }
}

bool RendererVideo::StartSdlVideo() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        LogWarning("cannot start the video: %s", SDL_GetError());
        return false;
    }
    // Set on success alone, so the destructor calls SDL_Quit just when this object's own start
    // worked.
    sdlStarted_ = true;
    return true;
}

bool RendererVideo::OpenWindow(const std::string& title, int position, int width, int height,
                               Uint32 flags, const char* what) {
    // The one position serves for both x and y, so 100 means (100, 100) and SDL_WINDOWPOS_CENTERED
    // centres both ways.
    window_ = SDL_CreateWindow(title.c_str(), position, position, width, height, flags);
    if (window_ == nullptr) {
        LogWarning("cannot open %s: %s", what, SDL_GetError());
        return false;
    }
    return true;
}

bool RendererVideo::MakeRenderer(bool vsync) {
    const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (renderer_ == nullptr) {
        // The fallback asks for no vsync, so a true result does not promise that presenting waits
        // for the display.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        LogWarning("cannot make a renderer: %s", SDL_GetError());
        return false;
    }
    return true;
}

// Needs the renderer. No warning is logged here, so the caller must test for null; the destructor
// frees the texture only if it is stored in frame_. With blending off, copying the frame replaces
// whatever lies beneath it.
SDL_Texture* RendererVideo::MakeFrameTexture(Uint32 format, int access) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, format, access, kScreenWidth, kScreenHeight);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    return texture;
}

void RendererVideo::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void RendererVideo::SetIcon(const PixelView& icon) {
    // SDL keeps its own copy of the icon, so the surface is freed at once. If wrapping fails, the
    // window's icon stays as it was.
    SDL_Surface* surface = sdl_views::WrapPixels(icon);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
}

// ---- Drawing, passed on to the painter ----

void RendererVideo::Clear(Color color) {
    painter_->Clear(color);
}

void RendererVideo::FillRects(const Rect* rects, int count, Color color) {
    painter_->FillRects(rects, count, color);
}

void RendererVideo::Shade(const Rect& area, Color color, int alpha) {
    painter_->Shade(area, color, alpha);
}

// The picture belongs to the current painter's kind, so it must be drawn through that painter and
// not one of another type.
std::unique_ptr<platform_host::Picture> RendererVideo::MakePicture(const PixelView& rgba, Color key,
                                                                   std::string& error) {
    return painter_->MakePicture(rgba, key, error);
}

std::unique_ptr<platform_host::Picture> RendererVideo::MakeBlendedPicture(const PixelView& pixels,
                                                                          std::string& error) {
    return painter_->MakeBlendedPicture(pixels, error);
}

void RendererVideo::Draw(platform_host::Picture& picture, const Rect& cell, const Rect& at,
                         bool transparent) {
    painter_->Draw(picture, cell, at, transparent);
}

void RendererVideo::DrawTurned(platform_host::Picture& picture, const Rect& cell, const Rect& at,
                               double degrees, bool mirrored, bool transparent) {
    painter_->DrawTurned(picture, cell, at, degrees, mirrored, transparent);
}

void RendererVideo::DrawAdded(platform_host::Picture& picture, const Rect& cell, const Rect& at,
                              bool mirrored, int strength) {
    painter_->DrawAdded(picture, cell, at, mirrored, strength);
}

void RendererVideo::DrawFaded(platform_host::Picture& picture, const Rect& cell, const Rect& at,
                              bool mirrored, int alpha) {
    painter_->DrawFaded(picture, cell, at, mirrored, alpha);
}

bool RendererVideo::ReadPresented(const Rect& area, std::uint32_t* pixels) {
    return painter_->ReadPresented(area, pixels);
}

// RendererPainter does not override this, so with that painter the base class's version answers.
bool RendererVideo::ReadDrawn(const Rect& area, std::uint32_t* pixels) {
    return painter_->ReadDrawn(area, pixels);
}

} // namespace sdl_host
