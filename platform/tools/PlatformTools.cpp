// Screenshots, pixels of the presented picture, names of handles and the observer: for tools and
// tests only (the game executable does not link this library).
#include "platform/tools/PlatformTools.h"

#include <SDL_image.h>

#include <vector>

#include "platform/PlatformInternal.h"

namespace {

// The host keeps ownership of the video, so the pointer must not be kept beyond the call that
// asked for it.
platform_host::Video* RunningVideo() {
    platform_host::Host* host = platform_internal::RunningHost();
    return host != nullptr ? host->video.get() : nullptr;
}

} // namespace

bool SaveScreenshot(const char* path, std::string* error) {
    // Without a place for the reason, the picture goes through SavePresentedFrame, where 0 means
    // success. It is not called for a null path or a stopped platform.
    if (error == nullptr) {
        return path != nullptr && RunningVideo() != nullptr && SavePresentedFrame(path) == 0;
    }
    if (RunningVideo() == nullptr) {
        *error = "the platform is not started";
        return false;
    }
    return platform_internal::SavePresentedPicture(path, *error);
}

Color ReadPresentedPixel(int x, int y) {
    platform_host::Video* video = RunningVideo();
    // Valid positions run from 0 to 639 and 0 to 479. Anything outside gives 0, which is also
    // black, so the caller cannot tell the two apart.
    if (video == nullptr || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
        return 0;
    }
    std::uint32_t pixel = 0;
    return video->ReadPresented(platform_host::Rect{x, y, 1, 1}, &pixel) ? pixel : 0;
}

bool ReadPresentedPicture(std::vector<Color>& pixels) {
    platform_host::Video* video = RunningVideo();
    // ReadPresented writes through a bare pointer, so the vector needs its full 640 * 480 = 307200
    // entries beforehand. On failure it is emptied again, so no black picture passes for a real
    // one.
    pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    if (video == nullptr ||
        !video->ReadPresented(platform_host::Rect{0, 0, kScreenWidth, kScreenHeight},
                              pixels.data())) {
        pixels.clear();
        return false;
    }
    return true;
}

void RecordPresentTimes(std::vector<std::int64_t>* times) {
    platform_internal::gPresentTimes = times;
}

std::string ImageName(ImageHandle image) {
    std::string path;
    int cell = 0;
    if (!platform_internal::ImageSource(image.Value(), path, cell)) {
        return "";
    }
    return path + "#" + std::to_string(cell);
}

std::string SoundPath(SoundHandle sound) {
    return platform_internal::SoundSource(sound.Value());
}

std::vector<std::string> TakePlayedEffects() {
    return platform_internal::TakePlayedEffectPaths();
}

void SetPlatformObserver(PlatformObserver* observer) {
    // There is one slot: a new observer replaces the last. Only the pointer is stored, so the
    // observer must live until it is replaced or cleared.
    platform_internal::gObserver = observer;
}
