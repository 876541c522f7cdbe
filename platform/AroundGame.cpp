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

// The last presented picture (or, with `drawn`, the one drawn since) as 0x00RRGGBB pixels;
// false when it cannot be had.
bool ReadWholeFrame(std::vector<std::uint32_t>& pixels, bool drawn = false) {
    platform_host::Host* host = Running();
    if (host == nullptr) {
        return false;
    }
    pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    const SDL_Rect whole{0, 0, kScreenWidth, kScreenHeight};
    return drawn ? host->video->ReadDrawn(whole, pixels.data())
                 : host->video->ReadPresented(whole, pixels.data());
}

// A kept picture: its pixels, and the host's picture made from them the first time it is drawn
// (a picture kept and replaced before it is ever drawn costs only the read-back).
struct Kept {
    std::vector<std::uint32_t> pixels;
    std::unique_ptr<platform_host::Picture> picture;
    platform_host::Host* owner = nullptr; // the host the pixels came from
};
Kept gKept[kKeptFrameSlots];

void Keep(int slot, bool drawn) {
    if (slot < 0 || slot >= kKeptFrameSlots) {
        return;
    }
    Kept& kept = gKept[slot];
    kept.picture.reset();
    kept.owner = nullptr;
    if (ReadWholeFrame(kept.pixels, drawn)) {
        kept.owner = Running();
    }
}

std::unique_ptr<platform_host::Picture> MakeKeptPicture(const std::vector<std::uint32_t>& pixels) {
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (rgba == nullptr) {
        return nullptr;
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
    std::unique_ptr<platform_host::Picture> picture = Running()->video->MakePicture(rgba, 0, error);
    SDL_FreeSurface(rgba);
    return picture;
}

int SavePixels(const char* path, std::vector<std::uint32_t>& pixels) {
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

void GetWindowRoom(int* width, int* height) {
    int w = kScreenWidth;
    int h = kScreenHeight;
    if (platform_host::Host* host = Running()) {
        host->video->WindowRoom(w, h);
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

void KeepFrame(int slot) {
    Keep(slot, false);
}

void KeepDrawnFrame(int slot) {
    Keep(slot, true);
}

bool HasKeptFrame(int slot) {
    return slot >= 0 && slot < kKeptFrameSlots && gKept[slot].owner != nullptr &&
           gKept[slot].owner == Running();
}

void DrawKeptFrame(int slot) {
    if (!HasKeptFrame(slot)) {
        return;
    }
    Kept& kept = gKept[slot];
    if (kept.picture == nullptr) {
        kept.picture = MakeKeptPicture(kept.pixels);
        if (kept.picture == nullptr) {
            return;
        }
    }
    const SDL_Rect whole{0, 0, kScreenWidth, kScreenHeight};
    Running()->video->Draw(*kept.picture, whole, whole, false);
}

namespace platform_internal {

bool gHold = false;

bool TakeHeldFrame() {
    const bool hold = gHold;
    gHold = false;
    return hold;
}

void DropKeptFrame() {
    for (Kept& kept : gKept) {
        kept = Kept{};
    }
}

} // namespace platform_internal

void HoldFrame() {
    platform_internal::gHold = Running() != nullptr;
}

bool FrameLost() {
    platform_host::Host* host = Running();
    return host != nullptr && host->video->TakeLost();
}

int SavePresentedFrame(const char* path) {
    std::vector<std::uint32_t> pixels;
    if (path == nullptr || !ReadWholeFrame(pixels)) {
        LogWarning("cannot save the picture %s: nothing has been shown", path ? path : "(no path)");
        return -1;
    }
    return SavePixels(path, pixels);
}

int SaveDrawnFrame(const char* path) {
    std::vector<std::uint32_t> pixels;
    if (path == nullptr || !ReadWholeFrame(pixels, true)) {
        LogWarning("cannot save the picture %s: nothing has been drawn", path ? path : "(no path)");
        return -1;
    }
    return SavePixels(path, pixels);
}
