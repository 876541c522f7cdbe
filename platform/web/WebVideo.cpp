// The web host's picture: SDL's renderer drawing into a 640 x 480 texture of our own, copied
// into the page's canvas at each present. WebGL clears the canvas once the browser has shown it,
// so the texture is what keeps the presented frame for the pause menu and screenshots. The page
// scales the canvas (crisp pixels) and has the full-screen button, so the picture itself is never
// scaled here. Full screen, focus and visibility are the page's (platform/web/shell.html).
#include <emscripten.h>

#include "platform/sdl/RendererVideo.h"
#include "platform/web/WebHost.h"

namespace web_host {

namespace {

class WebVideo : public sdl_host::RendererVideo {
  public:
    bool Start(const platform_host::Settings& settings) override {
        // WebGL when the browser has it; SDL's software renderer, drawn into the canvas with
        // putImageData, when it has not.
        if (!StartSdlVideo() ||
            !OpenWindow(settings.title, SDL_WINDOWPOS_UNDEFINED, kScreenWidth, kScreenHeight, 0,
                        "the page's canvas") ||
            !MakeRenderer(false)) {
            return false;
        }
        frame_ = MakeFrameTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET);
        if (frame_ == nullptr || SDL_SetRenderTarget(renderer_, frame_) != 0) {
            // Drawn straight into the canvas then: the game runs, a menu shows over black.
            LogWarning("cannot keep the frame in a texture: %s", SDL_GetError());
            if (frame_ != nullptr) {
                SDL_DestroyTexture(frame_);
                frame_ = nullptr;
            }
        }
        painter_ = sdl_host::MakeRendererPainter(renderer_);
        return true;
    }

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

    void FinishFrame() override {}
    // The browser shows the canvas once the page's call returns. The texture holds the frame
    // just presented until the next frame draws into it (the shell keeps it before anything of
    // its frame is drawn), which is what ReadPresented reads.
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
};

} // namespace

std::unique_ptr<platform_host::Video> MakeWebVideo() {
    return std::make_unique<WebVideo>();
}

} // namespace web_host
