// The offscreen host: a 640 x 480 software picture, input from a script, no sound device (every
// sound keeps to the frame clock) and no waiting between frames. Tests, the replay tool, the
// planner and the atlas run on it, so it is built to be quick:
// - Presenting swaps two picture buffers instead of copying one; a draw after a present that was
//   not preceded by ClearScreen first copies the presented picture over, so drawing on without
//   clearing still works.
// - Pictures whose pixels are all opaque or all clear are also kept in the canvas's own format,
//   once plain and once with a run-length-coded colour key, and drawn with plain blits. Only turned
//   or scaled draws, text, shading and pictures with partial transparency go through SDL's
//   software renderer. Both ways give the same pixels.
// - Faded draws (DrawFaded) blend on the processor from a copy of the picture's pixels kept for
//   them, with a rounding of our own, so they give the same pixels whatever SDL's version.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Host.h"
#include "platform/SdlViews.h"
#include "platform/offscreen/Canvas.h"

namespace {

using platform_host::PixelView;
using platform_host::Rect;
using sdl_views::ToSdl;

constexpr std::size_t kScreenPixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
// 1/60 s rounded to the nanosecond.
constexpr std::int64_t kFramePeriodNs = 16666667;

struct OffscreenPicture : platform_host::Picture {
    ~OffscreenPicture() override {
        SDL_FreeSurface(keyed);
        SDL_FreeSurface(plain);
        SDL_DestroyTexture(texture);
    }
    SDL_Texture* texture = nullptr;  // for the software renderer
    SDL_Surface* plain = nullptr;    // canvas format, or null when the picture has partial alpha
    SDL_Surface* keyed = nullptr;    // the same with the colour key
    std::vector<std::uint32_t> argb; // 0xAARRGGBB row by row, for faded draws (images only)
    int width = 0;
};

// The view's pixels as 0xAARRGGBB, row by row without gaps.
std::vector<std::uint32_t> ArgbCopy(const PixelView& view) {
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(view.width) *
                                    static_cast<std::size_t>(view.height));
    for (int y = 0; y < view.height; ++y) {
        const auto* row = static_cast<const unsigned char*>(view.pixels) +
                          static_cast<std::ptrdiff_t>(y) * view.pitch;
        std::uint32_t* to =
            argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(view.width);
        if (view.layout == PixelView::Layout::ArgbWords) {
            std::memcpy(to, row, static_cast<std::size_t>(view.width) * 4);
            continue;
        }
        for (int x = 0; x < view.width; ++x) {
            const unsigned char* p = row + static_cast<std::ptrdiff_t>(4) * x;
            to[x] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                    (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
        }
    }
    return argb;
}

// One channel of `over` laid on `under` at alpha 0 to 255, rounded to the nearest.
inline std::uint32_t BlendChannel(std::uint32_t over, std::uint32_t under, std::uint32_t alpha) {
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

// True when every pixel is either fully opaque or fully clear.
bool OnlyOpaqueOrClear(SDL_Surface* rgba) {
    for (int y = 0; y < rgba->h; ++y) {
        const Uint8* p =
            static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x, p += 4) {
            if (p[3] != 0 && p[3] != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

class OffscreenVideo : public platform_host::Canvas {
  public:
    ~OffscreenVideo() override {
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        SDL_FreeSurface(canvas_);
    }

    bool Start(const platform_host::Settings&) override {
        buffers_[0].assign(kScreenPixels, 0);
        buffers_[1].assign(kScreenPixels, 0);
        canvas_ =
            SDL_CreateRGBSurfaceWithFormatFrom(buffers_[back_].data(), kScreenWidth, kScreenHeight,
                                               32, kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
        if (canvas_ == nullptr) {
            LogWarning("cannot make the offscreen picture: %s", SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateSoftwareRenderer(canvas_);
        if (renderer_ == nullptr) {
            LogWarning("cannot make the offscreen renderer: %s", SDL_GetError());
            return false;
        }
        return true;
    }

    void SetWindowed(bool) override {}
    void SetTitle(const std::string&) override {}

    void Clear(Color color) override {
        Touch(true);
        SDL_FillRect(canvas_, nullptr, Map(color));
    }

    void FillRects(const Rect* rects, int count, Color color) override {
        Touch(false);
        for (int i = 0; i < count; ++i) {
            const SDL_Rect rect = ToSdl(rects[i]);
            SDL_FillRect(canvas_, &rect, Map(color));
        }
    }

    void Shade(const Rect& area, Color color, int alpha) override {
        Touch(false);
        const Uint8 a = static_cast<Uint8>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(color >> 16),
                               static_cast<Uint8>(color >> 8), static_cast<Uint8>(color), a);
        const SDL_Rect rect = ToSdl(area);
        SDL_RenderFillRect(renderer_, &rect);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    }

    std::unique_ptr<platform_host::Picture> MakePicture(const PixelView& view, Color key,
                                                        std::string& error) override {
        SDL_Surface* rgba = sdl_views::WrapPixels(view);
        if (rgba == nullptr) {
            error = SDL_GetError();
            return nullptr;
        }
        std::unique_ptr<OffscreenPicture> picture = MakeFromSurface(rgba, key, error);
        SDL_FreeSurface(rgba);
        if (picture != nullptr) {
            picture->argb = ArgbCopy(view);
            picture->width = view.width;
        }
        return picture;
    }

    // Only the texture: the renderer draws it, blended.
    std::unique_ptr<platform_host::Picture> MakeBlendedPicture(const PixelView& view,
                                                               std::string& error) override {
        SDL_Surface* surface = sdl_views::WrapPixels(view);
        if (surface == nullptr) {
            error = SDL_GetError();
            return nullptr;
        }
        auto picture = std::make_unique<OffscreenPicture>();
        picture->texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (picture->texture == nullptr) {
            error = SDL_GetError();
            return nullptr;
        }
        return picture;
    }

    void Draw(platform_host::Picture& picture, const Rect& cellRect, const Rect& atRect,
              bool transparent) override {
        auto& own = static_cast<OffscreenPicture&>(picture);
        Touch(false);
        const SDL_Rect cell = ToSdl(cellRect);
        const SDL_Rect at = ToSdl(atRect);
        if (own.plain != nullptr && cell.w == at.w && cell.h == at.h) {
            SDL_Rect from = cell;
            SDL_Rect to = at;
            SDL_BlitSurface(transparent ? own.keyed : own.plain, &from, canvas_, &to);
            return;
        }
        SDL_SetTextureBlendMode(own.texture,
                                transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, own.texture, &cell, &at);
    }

    void DrawTurned(platform_host::Picture& picture, const Rect& cell, const Rect& at,
                    double degrees, bool mirrored, bool transparent) override {
        auto& own = static_cast<OffscreenPicture&>(picture);
        Touch(false);
        SDL_SetTextureBlendMode(own.texture,
                                transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        const SDL_Rect from = ToSdl(cell);
        const SDL_Rect to = ToSdl(at);
        SDL_RenderCopyEx(renderer_, own.texture, &from, &to, degrees, nullptr,
                         mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }

    void DrawAdded(platform_host::Picture& picture, const Rect& cell, const Rect& at, bool mirrored,
                   int strength) override {
        auto& own = static_cast<OffscreenPicture&>(picture);
        Touch(false);
        const auto level = static_cast<Uint8>(strength < 0 ? 0 : strength > 255 ? 255 : strength);
        SDL_SetTextureBlendMode(own.texture, SDL_BLENDMODE_ADD);
        SDL_SetTextureColorMod(own.texture, level, level, level);
        const SDL_Rect from = ToSdl(cell);
        const SDL_Rect to = ToSdl(at);
        SDL_RenderCopyEx(renderer_, own.texture, &from, &to, 0.0, nullptr,
                         mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_SetTextureColorMod(own.texture, 255, 255, 255);
    }

    // On the processor: target pixel (i, j) of `at` shows the cell's pixel nearest the centre of
    // its place, ((2i + 1) * cell.w / (2 * at.w), likewise down), and mirrored column i shows
    // what unmirrored column at.w - 1 - i would. With a = (pixel alpha * alpha + 127) / 255, each
    // channel becomes (picture * a + frame * (255 - a) + 127) / 255; a of 0 leaves the pixel be.
    void DrawFaded(platform_host::Picture& picture, const Rect& cell, const Rect& at, bool mirrored,
                   int alpha) override {
        auto& own = static_cast<OffscreenPicture&>(picture);
        if (own.argb.empty() || alpha <= 0 || cell.w <= 0 || cell.h <= 0 || at.w <= 0 ||
            at.h <= 0) {
            return;
        }
        const auto fade = static_cast<std::uint32_t>(alpha > 255 ? 255 : alpha);
        const long long left = std::max<long long>(0, at.x);
        const long long right =
            std::min<long long>(kScreenWidth, static_cast<long long>(at.x) + at.w);
        const long long top = std::max<long long>(0, at.y);
        const long long bottom =
            std::min<long long>(kScreenHeight, static_cast<long long>(at.y) + at.h);
        if (left >= right || top >= bottom) {
            return;
        }
        Touch(false);
        SDL_RenderFlush(renderer_); // what the renderer has drawn lies under this
        std::uint32_t* frame = buffers_[back_].data();
        for (long long y = top; y < bottom; ++y) {
            const long long j = y - at.y;
            const long long sourceY = cell.y + (2 * j + 1) * cell.h / (2LL * at.h);
            const std::uint32_t* from = own.argb.data() + static_cast<std::size_t>(sourceY) *
                                                              static_cast<std::size_t>(own.width);
            std::uint32_t* to = frame + static_cast<std::size_t>(y) * kScreenWidth;
            for (long long x = left; x < right; ++x) {
                const long long i = mirrored ? at.w - 1 - (x - at.x) : x - at.x;
                const std::uint32_t p = from[cell.x + (2 * i + 1) * cell.w / (2LL * at.w)];
                const std::uint32_t a = ((p >> 24) * fade + 127) / 255;
                if (a == 0) {
                    continue;
                }
                const std::uint32_t d = to[x];
                to[x] = (BlendChannel((p >> 16) & 0xFF, (d >> 16) & 0xFF, a) << 16) |
                        (BlendChannel((p >> 8) & 0xFF, (d >> 8) & 0xFF, a) << 8) |
                        BlendChannel(p & 0xFF, d & 0xFF, a);
            }
        }
    }

    void FinishFrame() override { SDL_RenderFlush(renderer_); }

    const std::uint32_t* FramePixels() override {
        return buffers_[backStale_ ? front_ : back_].data();
    }

    void ShowFrame() override {
        if (backStale_) {
            return; // nothing drawn since the last present: that picture stays
        }
        front_ = back_;
        back_ = 1 - back_;
        canvas_->pixels = buffers_[back_].data();
        backStale_ = true;
    }

    bool ReadPresented(const Rect& area, std::uint32_t* pixels) override {
        return Read(buffers_[front_], area, pixels);
    }

    // Nothing drawn since the present: the frame being drawn is still the presented one.
    bool ReadDrawn(const Rect& area, std::uint32_t* pixels) override {
        SDL_RenderFlush(renderer_);
        return Read(buffers_[backStale_ ? front_ : back_], area, pixels);
    }

  private:
    std::unique_ptr<OffscreenPicture> MakeFromSurface(SDL_Surface* rgba, Color key,
                                                      std::string& error) {
        auto picture = std::make_unique<OffscreenPicture>();
        picture->texture = SDL_CreateTextureFromSurface(renderer_, rgba);
        if (picture->texture == nullptr) {
            error = SDL_GetError();
            return nullptr;
        }
        SDL_SetTextureScaleMode(picture->texture, SDL_ScaleModeNearest);
        if (!OnlyOpaqueOrClear(rgba)) {
            return picture;
        }
        picture->plain = SDL_ConvertSurface(rgba, canvas_->format, 0);
        picture->keyed = SDL_ConvertSurface(rgba, canvas_->format, 0);
        if (picture->plain == nullptr || picture->keyed == nullptr) {
            SDL_FreeSurface(picture->plain);
            SDL_FreeSurface(picture->keyed);
            picture->plain = picture->keyed = nullptr;
            return picture; // the renderer draws it
        }
        SDL_SetSurfaceBlendMode(picture->plain, SDL_BLENDMODE_NONE);
        SDL_SetSurfaceBlendMode(picture->keyed, SDL_BLENDMODE_NONE);
        // Every clear pixel takes the key colour, which no opaque pixel has (the decoder cleared
        // every pixel of that colour), so the key stands for exactly the clear pixels.
        const Uint32 keyPixel = Map(key);
        for (int y = 0; y < rgba->h; ++y) {
            const Uint8* from = static_cast<const Uint8*>(rgba->pixels) +
                                static_cast<std::ptrdiff_t>(y) * rgba->pitch;
            auto* to =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->keyed->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * picture->keyed->pitch);
            for (int x = 0; x < rgba->w; ++x) {
                if (from[4 * x + 3] == 0) {
                    to[x] = keyPixel;
                }
            }
        }
        SDL_SetColorKey(picture->keyed, SDL_TRUE, keyPixel);
        SDL_SetSurfaceRLE(picture->keyed, 1);
        return picture;
    }

    static bool Read(const std::vector<std::uint32_t>& shown, const Rect& area,
                     std::uint32_t* pixels) {
        for (int y = 0; y < area.h; ++y) {
            const std::size_t from = static_cast<std::size_t>(area.y + y) * kScreenWidth +
                                     static_cast<std::size_t>(area.x);
            std::memcpy(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(area.w),
                        shown.data() + from, static_cast<std::size_t>(area.w) * 4);
        }
        const std::size_t count =
            static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
        for (std::size_t i = 0; i < count; ++i) {
            pixels[i] &= 0xFFFFFF;
        }
        return true;
    }

    Uint32 Map(Color color) const {
        return SDL_MapRGB(canvas_->format, static_cast<Uint8>((color >> 16) & 0xFF),
                          static_cast<Uint8>((color >> 8) & 0xFF),
                          static_cast<Uint8>(color & 0xFF));
    }

    // Before anything lands in the frame being drawn: after a present, that frame starts out as
    // the presented picture, which a full clear need not copy.
    void Touch(bool fullClear) {
        if (!backStale_) {
            return;
        }
        if (!fullClear) {
            buffers_[back_] = buffers_[front_];
        }
        backStale_ = false;
    }

    std::vector<std::uint32_t> buffers_[2];
    int back_ = 0;           // drawn into through canvas_
    int front_ = 1;          // the picture last presented (black before the first present)
    bool backStale_ = false; // the back buffer is behind: the frame so far is the presented one
    SDL_Surface* canvas_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Input from a script: what SetScriptedInput last gave.
struct Script {
    unsigned char keys[256] = {};
    int pad = 0;
};

Script& TheScript() {
    static Script script;
    return script;
}

class ScriptedInput : public platform_host::Input {
  public:
    void Start() override {}
    void End() override { TheScript() = Script{}; }
    bool Pump() override { return true; }
    void ReadKeyboard(unsigned char buffer[256]) override {
        std::memcpy(buffer, TheScript().keys, 256);
    }
    int PadMask() override { return TheScript().pad; }
};

// No sound device: every sound keeps to the frame clock.
class FrameClockAudio : public platform_host::Audio {
  public:
    void Start() override {}
    void End() override {}
    void Load(int, std::vector<unsigned char>&&, const std::string&) override {}
    bool Plays(int) override { return false; }
    bool PlayFrom(int, bool, std::uint64_t, std::uint32_t) override { return false; }
    void Stop(int) override {}
    bool Playing(int) override { return false; }
};

// Time moves by one frame at each present and nothing waits.
class FrameClock : public platform_host::Clock {
  public:
    std::int64_t NowNs() override { return frames_ * kFramePeriodNs; }
    void WaitForFrame() override {}
    void FrameShown() override { ++frames_; }

  private:
    std::int64_t frames_ = 0;
};

} // namespace

void SetScriptedInput(const unsigned char keys[256], int padMask) {
    Script& script = TheScript();
    if (keys != nullptr) {
        std::memcpy(script.keys, keys, sizeof script.keys);
    } else {
        std::memset(script.keys, 0, sizeof script.keys);
    }
    script.pad = padMask;
}

namespace platform_host {

std::unique_ptr<Canvas> MakeCanvas() {
    return std::make_unique<OffscreenVideo>();
}

Host MakeOffscreenHost() {
    Host host;
    host.clock = std::make_unique<FrameClock>();
    host.video = std::make_unique<OffscreenVideo>();
    host.input = std::make_unique<ScriptedInput>();
    host.audio = std::make_unique<FrameClockAudio>();
    return host;
}

} // namespace platform_host
