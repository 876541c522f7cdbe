// What the player's shell uses around the game's frame: the window's size and state, the sound
// volume and pause, shading, the kept frame under a menu and saving the presented picture.
#include <SDL_image.h>

#include <memory>
#include <vector>

#include "platform/PlatformInternal.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

platform_host::Host* Running() {
    return platform_internal::RunningHost();
}

// The last presented picture as 0x00RRGGBB pixels; false when it cannot be had.
bool ReadWholeFrame(std::vector<std::uint32_t>& pixels) {
    platform_host::Host* host = Running();
    if (host == nullptr) {
        return false;
    }
    pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    return host->video->ReadPresented(SDL_Rect{0, 0, kScreenWidth, kScreenHeight}, pixels.data());
}

struct Kept {
    std::unique_ptr<platform_host::Picture> picture;
    platform_host::Host* owner = nullptr; // the host the picture was made by
};
Kept gKept;

} // namespace

int platform_host::Input::PadButtons() {
    const int mask = PadMask();
    int buttons = mask & 0xF;
    const struct {
        int gameBit;
        int button;
    } kButtons[] = {{0x40, kPadSouth},        {0x10, kPadWest},           {0x20, kPadNorth},
                    {0x80, kPadLeftShoulder}, {0x100, kPadRightShoulder}, {0x200, kPadStart}};
    for (const auto& b : kButtons) {
        if ((mask & b.gameBit) != 0) {
            buttons |= b.button;
        }
    }
    return buttons;
}

int ReadPadButtons() {
    platform_host::Host* host = Running();
    return host != nullptr ? host->input->PadButtons() : 0;
}

bool IsFullscreen() {
    platform_host::Host* host = Running();
    return host != nullptr && host->video->Fullscreen();
}

bool HasFocus() {
    platform_host::Host* host = Running();
    return host == nullptr || host->video->Focused();
}

bool WasHidden() {
    platform_host::Host* host = Running();
    return host != nullptr && host->video->WasHidden();
}

void GetDesktopSize(int* width, int* height) {
    int w = kScreenWidth;
    int h = kScreenHeight;
    if (platform_host::Host* host = Running()) {
        host->video->DesktopSize(w, h);
    }
    if (width != nullptr) {
        *width = w;
    }
    if (height != nullptr) {
        *height = h;
    }
}

void SetSoundVolume(int percent) {
    if (platform_host::Host* host = Running()) {
        host->audio->SetVolume(percent < 0 ? 0 : percent > 100 ? 100 : percent);
    }
}

void PauseSounds(bool paused) {
    platform_internal::HoldSoundClock(paused);
    if (platform_host::Host* host = Running()) {
        host->audio->Pause(paused);
    }
}

void DrawShade(int x1, int y1, int x2, int y2, Color color, int alpha) {
    SDL_Renderer* renderer = platform_internal::Renderer();
    if (renderer == nullptr || x2 <= x1 || y2 <= y1) {
        return;
    }
    const Uint8 a = static_cast<Uint8>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(color >> 16),
                           static_cast<Uint8>(color >> 8), static_cast<Uint8>(color), a);
    const SDL_Rect area{x1, y1, x2 - x1, y2 - y1};
    SDL_RenderFillRect(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

void KeepFrame() {
    gKept = Kept{};
    std::vector<std::uint32_t> pixels;
    if (!ReadWholeFrame(pixels)) {
        return;
    }
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (rgba == nullptr) {
        return;
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        auto* row =
            static_cast<Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::uint32_t p =
                pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
            row[4 * x + 0] = static_cast<Uint8>(p >> 16);
            row[4 * x + 1] = static_cast<Uint8>(p >> 8);
            row[4 * x + 2] = static_cast<Uint8>(p);
            row[4 * x + 3] = 0xFF;
        }
    }
    std::string error;
    gKept.picture = Running()->video->MakePicture(rgba, 0, error);
    gKept.owner = Running();
    SDL_FreeSurface(rgba);
}

void DrawKeptFrame() {
    platform_host::Host* host = Running();
    if (host == nullptr || gKept.picture == nullptr || gKept.owner != host) {
        return;
    }
    const SDL_Rect whole{0, 0, kScreenWidth, kScreenHeight};
    host->video->Draw(*gKept.picture, whole, whole, false);
}

namespace platform_internal {

void DropKeptFrame() {
    gKept = Kept{};
}

} // namespace platform_internal

int SavePresentedFrame(const char* path) {
    std::vector<std::uint32_t> pixels;
    if (path == nullptr || !ReadWholeFrame(pixels)) {
        LogWarning("cannot save the picture %s: nothing has been shown", path ? path : "(no path)");
        return -1;
    }
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), kScreenWidth, kScreenHeight, 32, kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (picture == nullptr) {
        LogWarning("cannot save the picture %s: %s", path, SDL_GetError());
        return -1;
    }
    const bool saved = IMG_SavePNG(picture, path) == 0;
    if (!saved) {
        LogWarning("cannot save the picture %s: %s", path, IMG_GetError());
    }
    SDL_FreeSurface(picture);
    return saved ? 0 : -1;
}
