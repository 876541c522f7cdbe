// The web host's picture: SDL's renderer drawing into a 640 x 480 texture of our own, copied
// into the page's canvas at each present. WebGL clears the canvas once the browser has shown it,
// so the texture is what keeps the presented frame for the pause menu and screenshots. The page
// scales the canvas (crisp pixels) and has the full-screen button, so the picture itself is never
// scaled here. Full screen, focus and visibility are the page's (platform/web/shell.html).
#include <emscripten.h>

#include "platform/RendererPictures.h"
#include "platform/web/WebHost.h"

namespace web_host {

namespace {

using renderer_pictures::PrepareTexture;
using renderer_pictures::SetDrawColor;
using renderer_pictures::TexturePicture;

class WebVideo : public platform_host::Video {
  public:
    ~WebVideo() override {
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

    bool Start(const platform_host::Settings& settings) override {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            LogWarning("cannot start the video: %s", SDL_GetError());
            return false;
        }
        sdlStarted_ = true;
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                   SDL_WINDOWPOS_UNDEFINED, kScreenWidth, kScreenHeight, 0);
        if (window_ == nullptr) {
            LogWarning("cannot use the page's canvas: %s", SDL_GetError());
            return false;
        }
        // WebGL when the browser has it; SDL's software renderer, drawn into the canvas with
        // putImageData, when it has not.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ == nullptr) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer_ == nullptr) {
            LogWarning("cannot make a renderer: %s", SDL_GetError());
            return false;
        }
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   kScreenWidth, kScreenHeight);
        if (frame_ == nullptr || SDL_SetRenderTarget(renderer_, frame_) != 0) {
            // Drawn straight into the canvas then: the game runs, a menu shows over black.
            LogWarning("cannot keep the frame in a texture: %s", SDL_GetError());
            if (frame_ != nullptr) {
                SDL_DestroyTexture(frame_);
                frame_ = nullptr;
            }
        } else {
            SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        }
        return true;
    }

    SDL_Renderer* Renderer() override { return renderer_; }
    // Full screen is the page's: a browser grants it only shortly after the player's own click
    // or key press, which the settings menu's Z is.
    void SetWindowed(bool windowed) override {
        EM_ASM(
            {
                if (Module.velkSetFullscreen) {
                    Module.velkSetFullscreen(!$0);
                }
            },
            windowed);
    }
    // Asked for counts as full screen, so the settings do not flip back while the browser
    // answers.
    bool Fullscreen() override {
        return EM_ASM_INT({
                   return document.fullscreenElement || Module.velkFullscreenAsked ? 1 : 0;
               }) != 0;
    }
    bool Focused() override {
        return EM_ASM_INT({
                   return document.visibilityState == 'visible' && document.hasFocus() ? 1 : 0;
               }) != 0;
    }
    bool WasHidden() override {
        return EM_ASM_INT({
                   const hidden = Module.velkWasHidden ? 1 : 0;
                   Module.velkWasHidden = false;
                   return hidden;
               }) != 0;
    }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

    void Clear(Color color) override {
        SetDrawColor(renderer_, color);
        SDL_RenderClear(renderer_);
    }

    void FillRects(const SDL_Rect* rects, int count, Color color) override {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SetDrawColor(renderer_, color);
        SDL_RenderFillRects(renderer_, rects, count);
    }

    std::unique_ptr<platform_host::Picture> MakePicture(SDL_Surface* rgba, Color,
                                                        std::string& error) override {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, rgba);
        if (texture == nullptr) {
            error = SDL_GetError();
            return nullptr;
        }
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        return std::make_unique<TexturePicture>(texture);
    }

    void Draw(platform_host::Picture& picture, const SDL_Rect& cell, const SDL_Rect& at,
              bool transparent) override {
        SDL_RenderCopy(renderer_, PrepareTexture(picture, transparent), &cell, &at);
    }

    void DrawTurned(platform_host::Picture& picture, const SDL_Rect& cell, const SDL_Rect& at,
                    double degrees, bool mirrored, bool transparent) override {
        SDL_RenderCopyEx(renderer_, PrepareTexture(picture, transparent), &cell, &at, degrees,
                         nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }

    void DrawAdded(platform_host::Picture& picture, const SDL_Rect& cell, const SDL_Rect& at,
                   bool mirrored, int strength) override {
        renderer_pictures::DrawTextureAdded(
            renderer_, static_cast<renderer_pictures::TexturePicture&>(picture).texture, cell, at,
            mirrored, strength);
    }

    void FinishFrame() override {}
    // The browser shows the canvas once the page's call returns.
    void ShowFrame() override {
        if (frame_ == nullptr) {
            SDL_RenderPresent(renderer_);
            return;
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        SDL_SetRenderTarget(renderer_, frame_);
    }

    // The texture holds the frame just presented until the next frame draws into it (the shell
    // keeps it before anything of its frame is drawn).
    bool ReadPresented(const SDL_Rect& area, std::uint32_t* pixels) override {
        if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB888, pixels, area.w * 4) !=
            0) {
            return false;
        }
        const std::size_t count =
            static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
        for (std::size_t i = 0; i < count; ++i) {
            pixels[i] &= 0xFFFFFF;
        }
        return true;
    }

  private:
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr; // what is drawn; null: straight into the canvas
};

} // namespace

std::unique_ptr<platform_host::Video> MakeWebVideo() {
    return std::make_unique<WebVideo>();
}

} // namespace web_host
