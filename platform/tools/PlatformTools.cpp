// Screenshots, pixels of the presented picture, names of handles and the observer: for tools and
// tests only (the game executable does not link this library).
#include "platform/tools/PlatformTools.h"

#include <SDL_image.h>

#include <vector>

#include "platform/PlatformInternal.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

platform_host::Video* RunningVideo() {
    platform_host::Host* host = platform_internal::RunningHost();
    return host != nullptr ? host->video.get() : nullptr;
}

} // namespace

bool SaveScreenshot(const char* path) {
    platform_host::Video* video = RunningVideo();
    if (path == nullptr || video == nullptr) {
        return false;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    if (!video->ReadPresented(SDL_Rect{0, 0, kScreenWidth, kScreenHeight}, pixels.data())) {
        return false;
    }
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), kScreenWidth, kScreenHeight, 32, kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (picture == nullptr) {
        return false;
    }
    const bool saved = IMG_SavePNG(picture, path) == 0;
    if (!saved) {
        LogWarning("cannot save the screenshot %s: %s", path, IMG_GetError());
    }
    SDL_FreeSurface(picture);
    return saved;
}

Color ReadPresentedPixel(int x, int y) {
    platform_host::Video* video = RunningVideo();
    if (video == nullptr || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
        return 0;
    }
    std::uint32_t pixel = 0;
    return video->ReadPresented(SDL_Rect{x, y, 1, 1}, &pixel) ? pixel : 0;
}

std::string ImageName(int image) {
    std::string path;
    int cell = 0;
    if (!platform_internal::ImageSource(image, path, cell)) {
        return "";
    }
    return path + "#" + std::to_string(cell);
}

std::string SoundPath(int sound) {
    return platform_internal::SoundSource(sound);
}

void SetPlatformObserver(PlatformObserver* observer) {
    platform_internal::gObserver = observer;
}
