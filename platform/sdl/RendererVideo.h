// The picture of the hosts that show it through SDL's renderer (window/, web/): SDL's video, a
// window (or the page's canvas) and its renderer, and the 640 x 480 texture the frame goes through
// on its way there. What is drawn lands in a painter of the host's choosing, to which every
// drawing call is passed on: the offscreen host's canvas (window/), or the renderer itself
// (RendererPainter, web/).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/Host.h"

namespace sdl_host {

class RendererVideo : public platform_host::Video {
  public:
    ~RendererVideo() override;
    void SetTitle(const std::string& title) override;
    void SetIcon(const platform_host::PixelView& icon) override;

    void Clear(Color color) override;
    void FillRects(const platform_host::Rect* rects, int count, Color color) override;
    void Shade(const platform_host::Rect& area, Color color, int alpha) override;
    std::unique_ptr<platform_host::Picture> MakePicture(const platform_host::PixelView& rgba,
                                                        Color key, std::string& error) override;
    std::unique_ptr<platform_host::Picture>
    MakeBlendedPicture(const platform_host::PixelView& pixels, std::string& error) override;
    void Draw(platform_host::Picture& picture, const platform_host::Rect& cell,
              const platform_host::Rect& at, bool transparent) override;
    void DrawTurned(platform_host::Picture& picture, const platform_host::Rect& cell,
                    const platform_host::Rect& at, double degrees, bool mirrored,
                    bool transparent) override;
    void DrawAdded(platform_host::Picture& picture, const platform_host::Rect& cell,
                   const platform_host::Rect& at, bool mirrored, int strength) override;
    void DrawFaded(platform_host::Picture& picture, const platform_host::Rect& cell,
                   const platform_host::Rect& at, bool mirrored, int alpha) override;
    bool ReadPresented(const platform_host::Rect& area, std::uint32_t* pixels) override;
    // From the painter too: the window's canvas keeps the frame being drawn apart from the one
    // presented, so a frame kept while it is drawn (KeepDrawnFrame) must come from there.
    bool ReadDrawn(const platform_host::Rect& area, std::uint32_t* pixels) override;

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* WindowRenderer() const { return renderer_; } // the window's, not a painter's

  protected:
    // Each false after a warning line.
    bool StartSdlVideo();
    // `what` names the window in the warning ("the window").
    bool OpenWindow(const std::string& title, int position, int width, int height, Uint32 flags,
                    const char* what);
    // Accelerated (with vsync when asked), else SDL's software renderer.
    bool MakeRenderer(bool vsync);
    // The frame's 640 x 480 texture; null when it cannot be made.
    SDL_Texture* MakeFrameTexture(Uint32 format, int access);

    std::unique_ptr<platform_host::Video> painter_; // set by Start
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;

  private:
    bool sdlStarted_ = false;
};

// Draws straight through a renderer, into whatever it targets; the pictures are its textures.
std::unique_ptr<platform_host::Video> MakeRendererPainter(SDL_Renderer* renderer);

} // namespace sdl_host
