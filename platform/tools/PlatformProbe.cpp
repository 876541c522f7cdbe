// Facts about the running platform for tests (platform/tools/PlatformProbe.h).
#include "platform/tools/PlatformProbe.h"

#include "platform/PlatformInternal.h"
#include "platform/window/WindowHost.h"

namespace {

window_host::WindowVideo* Window() {
    return platform_internal::RunningHost() != nullptr ? window_host::RunningVideo() : nullptr;
}

} // namespace

namespace platform_probe {

bool Running() {
    return platform_internal::RunningHost() != nullptr;
}
bool OffscreenHost() {
    return Running() && platform_internal::RunningHostId() == PlatformHost::Offscreen;
}
std::uint64_t FramesPresented() {
    return platform_internal::PresentedFrameCount();
}

std::string WindowTitle() {
    return Window() != nullptr ? SDL_GetWindowTitle(Window()->Window()) : "";
}

bool WindowSize(int& width, int& height) {
    if (Window() == nullptr) {
        return false;
    }
    SDL_GetWindowSize(Window()->Window(), &width, &height);
    return true;
}

bool IsFullscreen() {
    return Window() != nullptr &&
           (SDL_GetWindowFlags(Window()->Window()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void ToggleFullscreen() {
    if (Window() != nullptr) {
        Window()->ToggleFullscreen();
    }
}

void RequestClose() {
    if (Window() == nullptr) {
        return;
    }
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

bool VsyncInUse() {
    return Window() != nullptr && Window()->Vsync();
}

void ResizeWindow(int width, int height) {
    if (Window() != nullptr) {
        SDL_SetWindowSize(Window()->Window(), width, height);
    }
}

bool DrawingIntoWindow() {
    return Window() != nullptr && Window()->DrawingIntoWindow();
}

std::uint32_t ReadWindowPixel(int x, int y) {
    if (Window() == nullptr) {
        return 0;
    }
    SDL_Renderer* renderer = Window()->Renderer();
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    Uint32 pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4);
    SDL_SetRenderTarget(renderer, target);
    return pixel & 0xFFFFFF;
}

bool ControllersReady() {
    return window_host::ControllersReady();
}

int DirectInputScanCode(int sdlScancode) {
    return window_host::DirectInputScanCode(sdlScancode);
}

} // namespace platform_probe
