// Images and drawing: loading PNG files (whole or cut into cells), background decoding, the
// colour key, rectangles, plain and rotated draws, and what the observer hears of them.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Observer.h"
#include "platform/PlatformInternal.h"
#include "platform/SdlViews.h"
#include "platform/formats/Png.h"

namespace {

// Handles start high so that 0 and -1 never name an image, and go on counting across restarts
// so that a handle from an earlier run names nothing in a later one.
constexpr int kFirstHandle = 1 << 16;
// A scaled draw larger than this on either side draws nothing (the software renderer would
// need a picture of that size in memory).
constexpr double kMaxScaledSide = 4096.0;

// One file's bytes on their way to pixels. Shared between the loader and the decoding thread.
struct Decode {
    std::vector<unsigned char> bytes;
    Color key = 0;
    SDL_Surface* surface = nullptr; // the result: RGBA, key colour made transparent
    std::string error;
    bool done = false; // guarded by the decoder's mutex

    ~Decode() {
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }
};

// One loaded file: its picture, with every cell of it.
struct Sheet {
    std::string path;
    int width = 0;
    int height = 0;
    Color key = 0;
    std::unique_ptr<platform_host::Picture> picture;
    std::shared_ptr<Decode> pending; // decoding in the background, until the picture is made
    bool failed = false;
};

// One handle: a cell of a sheet (the whole sheet for a single image).
struct Image {
    std::size_t sheet;
    platform_host::Rect cell;
    int index;
};

// One background thread that decodes queued files in order.
class Decoder {
  public:
    ~Decoder() { Stop(); }

    void Queue(const std::shared_ptr<Decode>& decode) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { Run(); });
        }
        queue_.push_back(decode);
        workReady_.notify_one();
    }

    bool IsDone(const Decode& decode) {
        std::lock_guard<std::mutex> lock(mutex_);
        return decode.done;
    }

    void Wait(const Decode& decode) {
        std::unique_lock<std::mutex> lock(mutex_);
        decodeDone_.wait(lock, [&] { return decode.done; });
    }

    // Drops what is still queued and waits for the file being decoded.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
            workReady_.notify_all();
        }
        if (thread_.joinable()) {
            thread_.join();
        }
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            workReady_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                SDL_TLSCleanup(); // SDL keeps per-thread error text; this is not an SDL thread
                return;
            }
            std::shared_ptr<Decode> decode = queue_.front();
            queue_.pop_front();
            lock.unlock();
            std::string error;
            SDL_Surface* surface =
                platform_internal::DecodePicture(decode->bytes, decode->key, error);
            lock.lock();
            decode->surface = surface;
            decode->error = error;
            decode->bytes.clear();
            decode->bytes.shrink_to_fit();
            decode->done = true;
            decodeDone_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable decodeDone_;
    std::deque<std::shared_ptr<Decode>> queue_;
    std::thread thread_;
    bool stopping_ = false;
};

struct Images {
    bool running = false;
    int firstHandle = kFirstHandle;
    std::vector<std::unique_ptr<Sheet>> sheets;
    std::vector<Image> images;
    std::vector<std::size_t> pendingSheets;
};

Images gImages;
int gNextFirstHandle = kFirstHandle;
Decoder gDecoder;
bool gAsync = false;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A WebAssembly build without threads decodes every picture as it loads.
constexpr bool kBackgroundDecodes = false;
#else
constexpr bool kBackgroundDecodes = true;
#endif
Color gTransparentColor = 0x00FF00; // pure green unless the game says otherwise

platform_host::Video* RunningVideo() {
    platform_host::Host* host = platform_internal::RunningHost();
    return host != nullptr ? host->video.get() : nullptr;
}

std::unique_ptr<platform_host::Picture> MakePicture(SDL_Surface* surface, Color key,
                                                    std::string& error) {
    platform_host::Video* video = RunningVideo();
    if (video == nullptr) {
        error = "the platform is not running";
        return nullptr;
    }
    return video->MakePicture(sdl_views::ViewOf(*surface), key, error);
}

// The sheet's picture, finishing its decode first if it is still on its way.
platform_host::Picture* Resolve(Sheet& sheet) {
    if (sheet.pending != nullptr) {
        gDecoder.Wait(*sheet.pending);
        std::string error = sheet.pending->error;
        if (sheet.pending->surface != nullptr) {
            sheet.picture = MakePicture(sheet.pending->surface, sheet.key, error);
        }
        if (sheet.picture == nullptr) {
            sheet.failed = true;
            LogWarning("cannot load image %s: %s", sheet.path.c_str(), error.c_str());
        }
        sheet.pending.reset();
    }
    return sheet.picture.get();
}

const Image* FindImage(int handle) {
    if (!gImages.running || handle < gImages.firstHandle) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(handle - gImages.firstHandle);
    return index < gImages.images.size() ? &gImages.images[index] : nullptr;
}

int AddImage(std::size_t sheet, const platform_host::Rect& cell, int index) {
    gImages.images.push_back(Image{sheet, cell, index});
    return gImages.firstHandle + static_cast<int>(gImages.images.size() - 1);
}

// Turns background decodes that have finished into pictures. Done when images are loaded, so
// that the frames that draw them later find them made.
void UploadFinishedImages() {
    auto& pending = gImages.pendingSheets;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](std::size_t index) {
                                     Sheet& sheet = *gImages.sheets[index];
                                     if (sheet.pending == nullptr) {
                                         return true;
                                     }
                                     if (!gDecoder.IsDone(*sheet.pending)) {
                                         return false;
                                     }
                                     Resolve(sheet);
                                     return true;
                                 }),
                  pending.end());
}

// Reads and decodes (or queues) one file; its sheet index, or -1 after a warning line.
long LoadSheet(const char* path) {
    if (path == nullptr) {
        LogWarning("cannot load an image without a path");
        return -1;
    }
    if (!gImages.running) {
        LogWarning("cannot load image %s: the platform is not running", path);
        return -1;
    }
    UploadFinishedImages();
    std::vector<unsigned char> bytes;
    std::string error;
    if (!platform_internal::ReadWholeFile(path, bytes, error)) {
        LogWarning("cannot load image %s: %s", path, error.c_str());
        return -1;
    }
    auto sheet = std::make_unique<Sheet>();
    sheet->path = path;
    sheet->key = gTransparentColor;
    int width = 0;
    int height = 0;
    const bool png = formats::IsPng(bytes.data(), bytes.size());
    error = platform_internal::CheckPicture(bytes, width, height);
    if (!error.empty()) {
        LogWarning("cannot load image %s: %s", path, error.c_str());
        return -1;
    }
    const bool queued = kBackgroundDecodes && gAsync && png;
    if (queued) {
        auto decode = std::make_shared<Decode>();
        decode->bytes = std::move(bytes);
        decode->key = gTransparentColor;
        sheet->width = width;
        sheet->height = height;
        sheet->pending = decode;
        gDecoder.Queue(decode);
    } else {
        SDL_Surface* surface = platform_internal::DecodePicture(bytes, gTransparentColor, error);
        if (surface != nullptr) {
            sheet->width = surface->w;
            sheet->height = surface->h;
            sheet->picture = MakePicture(surface, gTransparentColor, error);
            SDL_FreeSurface(surface);
        }
        if (sheet->picture == nullptr) {
            LogWarning("cannot load image %s: %s", path, error.c_str());
            return -1;
        }
    }
    gImages.sheets.push_back(std::move(sheet));
    const std::size_t index = gImages.sheets.size() - 1;
    if (queued) {
        gImages.pendingSheets.push_back(index);
    }
    return static_cast<long>(index);
}

void DropSheet(std::size_t index) {
    Sheet& sheet = *gImages.sheets[index];
    sheet.pending.reset(); // the decoding thread keeps its own reference while it works
    sheet.picture.reset();
    sheet.failed = true;
}

} // namespace

namespace platform_internal {

// Turns file bytes into an RGBA picture with the key colour's alpha cleared (its colour kept, so
// a draw without transparency still shows it). Safe to call from any thread.
SDL_Surface* DecodePicture(const std::vector<unsigned char>& bytes, Color key, std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* raw = stream != nullptr ? IMG_LoadPNG_RW(stream) : nullptr;
    if (stream != nullptr) {
        SDL_RWclose(stream);
    }
    if (raw == nullptr) {
        error = IMG_GetError();
        if (error.empty()) {
            error = "not a PNG picture the image library can read";
        }
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (rgba == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    const Uint8 keyR = static_cast<Uint8>((key >> 16) & 0xFF);
    const Uint8 keyG = static_cast<Uint8>((key >> 8) & 0xFF);
    const Uint8 keyB = static_cast<Uint8>(key & 0xFF);
    for (int y = 0; y < rgba->h; ++y) {
        Uint8* p = static_cast<Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x, p += 4) {
            if (p[0] == keyR && p[1] == keyG && p[2] == keyB) {
                p[3] = 0;
            }
        }
    }
    return rgba;
}

bool ImageSource(int image, std::string& path, int& cell) {
    const Image* found = FindImage(image);
    if (found == nullptr) {
        return false;
    }
    path = gImages.sheets[found->sheet]->path;
    cell = found->index;
    return true;
}

std::string CheckPicture(const std::vector<unsigned char>& bytes, int& width, int& height) {
    if (bytes.empty()) {
        return "the file is empty";
    }
    // Only PNG is read (the image library would decode other formats too, whatever the name). A
    // cut-off or damaged PNG is refused here, the same way with or without background decoding,
    // and with a reason of our own (the decoder would print its own line as well).
    if (!formats::IsPng(bytes.data(), bytes.size())) {
        return "not a PNG file";
    }
    std::string problem = formats::CheckPng(bytes.data(), bytes.size(), width, height);
    if (problem.empty() && (width > kMaxPictureSide || height > kMaxPictureSide)) {
        // Refused by its header: a small file can hold a picture of gigabytes.
        problem = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels, larger than " + std::to_string(kMaxPictureSide) + " on a side";
    }
    return problem;
}

void StartImages() {
    gImages = Images{};
    gImages.running = true;
    gImages.firstHandle = gNextFirstHandle;
}

void EndImages() {
    gDecoder.Stop();
    for (auto& sheet : gImages.sheets) {
        sheet->pending.reset();
        sheet->picture.reset();
    }
    // The next run numbers on from here; start again long before the numbers could run out.
    const long long next =
        static_cast<long long>(gImages.firstHandle) + static_cast<long long>(gImages.images.size());
    gNextFirstHandle = next < (1LL << 30) ? static_cast<int>(next) : kFirstHandle;
    gImages = Images{};
}

} // namespace platform_internal

// ---- Colours and settings ----

Color MakeColor(int r, int g, int b) {
    auto clamp = [](int v) { return static_cast<Color>(std::min(255, std::max(0, v))); };
    return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

void SetTransparentColor(int r, int g, int b) {
    gTransparentColor = MakeColor(r, g, b);
}
void SetAsyncLoading(bool on) {
    gAsync = on;
    if (!on) {
        UploadFinishedImages(); // the end of a batch of loads
    }
}

// ---- Loading ----

ImageHandle LoadImageFile(const char* path) {
    const long sheetIndex = LoadSheet(path);
    if (sheetIndex < 0) {
        return ImageHandle(-1);
    }
    const Sheet& sheet = *gImages.sheets[static_cast<std::size_t>(sheetIndex)];
    return ImageHandle(AddImage(static_cast<std::size_t>(sheetIndex),
                                platform_host::Rect{0, 0, sheet.width, sheet.height}, 0));
}

int LoadImageCells(const char* path, int count, int across, int down, int w, int h,
                   ImageHandle* handles) {
    if (handles == nullptr || count <= 0) {
        LogWarning("cannot load image %s: no cells asked for", path != nullptr ? path : "");
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        handles[i] = ImageHandle();
    }
    if (across <= 0 || down <= 0 || w <= 0 || h <= 0 ||
        static_cast<long long>(count) > static_cast<long long>(across) * down) {
        LogWarning("cannot load image %s: %d cells of %d x %d, %d across and %d down make no sheet",
                   path != nullptr ? path : "", count, w, h, across, down);
        return -1;
    }
    const long sheetIndex = LoadSheet(path);
    if (sheetIndex < 0) {
        return -1;
    }
    const auto index = static_cast<std::size_t>(sheetIndex);
    const Sheet& sheet = *gImages.sheets[index];
    if (static_cast<long long>(across) * w > sheet.width ||
        static_cast<long long>(down) * h > sheet.height) {
        LogWarning("cannot load image %s: %d x %d cells of %d x %d do not fit in %d x %d", path,
                   across, down, w, h, sheet.width, sheet.height);
        DropSheet(index);
        return -1;
    }
    // Row by row from the top, left to right within a row.
    for (int i = 0; i < count; ++i) {
        handles[i] = ImageHandle(
            AddImage(index, platform_host::Rect{(i % across) * w, (i / across) * h, w, h}, i));
    }
    return 0;
}

// ---- Drawing ----

void DrawRect(int x1, int y1, int x2, int y2, Color color, bool filled) {
    if (PlatformObserver* observer = platform_internal::Observer()) {
        observer->OnDrawRect(x1, y1, x2, y2, color, filled);
    }
    platform_host::Video* video = RunningVideo();
    if (video == nullptr) {
        return;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    // Pulled in to one pixel beyond the screen: what shows stays the same, and no sum overflows.
    auto clampX = [](int v) { return std::min(kScreenWidth + 1, std::max(-1, v)); };
    auto clampY = [](int v) { return std::min(kScreenHeight + 1, std::max(-1, v)); };
    x1 = clampX(x1);
    x2 = clampX(x2);
    y1 = clampY(y1);
    y2 = clampY(y2);
    const int w = x2 - x1;
    const int h = y2 - y1;
    if (w <= 0 || h <= 0) {
        return;
    }
    if (filled) {
        const platform_host::Rect rect{x1, y1, w, h};
        video->FillRects(&rect, 1, color);
        return;
    }
    // The outline as four filled strips: exact on every renderer, and the right and bottom
    // edges stay outside like a filled rectangle's.
    platform_host::Rect sides[4];
    int count = 0;
    sides[count++] = platform_host::Rect{x1, y1, w, 1};
    if (h > 1) {
        sides[count++] = platform_host::Rect{x1, y2 - 1, w, 1};
    }
    if (h > 2) {
        sides[count++] = platform_host::Rect{x1, y1 + 1, 1, h - 2};
        if (w > 1) {
            sides[count++] = platform_host::Rect{x2 - 1, y1 + 1, 1, h - 2};
        }
    }
    video->FillRects(sides, count, color);
}

void DrawImage(int x, int y, ImageHandle imageHandle, bool transparent) {
    const int image = imageHandle.Value();
    if (PlatformObserver* observer = platform_internal::Observer()) {
        observer->OnDrawImage(x, y, imageHandle, transparent);
    }
    platform_host::Video* video = RunningVideo();
    const Image* found = FindImage(image);
    if (video == nullptr || found == nullptr) {
        return;
    }
    platform_host::Picture* picture = Resolve(*gImages.sheets[found->sheet]);
    if (picture == nullptr) {
        return;
    }
    const platform_host::Rect& cell = found->cell;
    if (x >= kScreenWidth || y >= kScreenHeight || static_cast<long long>(x) + cell.w <= 0 ||
        static_cast<long long>(y) + cell.h <= 0) {
        return;
    }
    const platform_host::Rect target{x, y, cell.w, cell.h};
    video->Draw(*picture, cell, target, transparent);
}

void DrawImageRotated(int x, int y, double scale, double angle, ImageHandle imageHandle,
                      bool transparent, bool mirrored) {
    const int image = imageHandle.Value();
    if (PlatformObserver* observer = platform_internal::Observer()) {
        observer->OnDrawRotated(x, y, scale, angle, imageHandle, transparent, mirrored);
    }
    platform_host::Video* video = RunningVideo();
    const Image* found = FindImage(image);
    if (video == nullptr || found == nullptr || !std::isfinite(scale) || !std::isfinite(angle) ||
        scale <= 0.0) {
        return;
    }
    platform_host::Picture* picture = Resolve(*gImages.sheets[found->sheet]);
    if (picture == nullptr) {
        return;
    }
    const platform_host::Rect& cell = found->cell;
    const double scaledW = cell.w * scale;
    const double scaledH = cell.h * scale;
    if (scaledW > kMaxScaledSide || scaledH > kMaxScaledSide) {
        return;
    }
    const int w = static_cast<int>(std::lround(scaledW));
    const int h = static_cast<int>(std::lround(scaledH));
    if (w <= 0 || h <= 0) {
        return;
    }
    // Whatever the angle, the picture stays within this distance of its centre.
    const long long reach = static_cast<long long>(std::ceil(std::hypot(w, h) / 2.0)) + 1;
    if (x - reach >= kScreenWidth || x + reach < 0 || y - reach >= kScreenHeight || y + reach < 0) {
        return;
    }
    const platform_host::Rect target{x - w / 2, y - h / 2, w, h};
    double degrees = std::fmod(angle * (180.0 / M_PI), 360.0);
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    if (degrees == 0.0 && !mirrored) {
        video->Draw(*picture, cell, target, transparent); // scaled only
        return;
    }
    video->DrawTurned(*picture, cell, target, degrees, mirrored, transparent);
}

namespace {

// The picture of a scaled draw centred on (x, y) and where it goes, for the shell's draws: false
// when there is nothing to draw (no such image, a scale that is not a positive number, a picture
// too large or off the screen).
bool CentredDraw(int x, int y, double scale, int image, platform_host::Picture*& picture,
                 platform_host::Rect& cell, platform_host::Rect& target) {
    const Image* found = FindImage(image);
    if (found == nullptr || !std::isfinite(scale) || scale <= 0.0) {
        return false;
    }
    picture = Resolve(*gImages.sheets[found->sheet]);
    if (picture == nullptr) {
        return false;
    }
    cell = found->cell;
    const double scaledW = cell.w * scale;
    const double scaledH = cell.h * scale;
    if (scaledW > kMaxScaledSide || scaledH > kMaxScaledSide) {
        return false;
    }
    const int w = static_cast<int>(std::lround(scaledW));
    const int h = static_cast<int>(std::lround(scaledH));
    // In long long: x and y may be anywhere an int goes.
    if (w <= 0 || h <= 0 || static_cast<long long>(x) - w >= kScreenWidth ||
        static_cast<long long>(x) + w < 0 || static_cast<long long>(y) - h >= kScreenHeight ||
        static_cast<long long>(y) + h < 0) {
        return false;
    }
    target = platform_host::Rect{x - w / 2, y - h / 2, w, h};
    return true;
}

} // namespace

void DrawImageAdded(int x, int y, double scale, ImageHandle imageHandle, bool mirrored,
                    int strength) {
    platform_host::Video* video = RunningVideo();
    platform_host::Picture* picture = nullptr;
    platform_host::Rect cell;
    platform_host::Rect target;
    if (video == nullptr || strength <= 0 ||
        !CentredDraw(x, y, scale, imageHandle.Value(), picture, cell, target)) {
        return;
    }
    video->DrawAdded(*picture, cell, target, mirrored, strength);
}

void DrawImageFaded(int x, int y, double scale, ImageHandle imageHandle, bool mirrored, int alpha) {
    platform_host::Video* video = RunningVideo();
    platform_host::Picture* picture = nullptr;
    platform_host::Rect cell;
    platform_host::Rect target;
    if (video == nullptr || alpha <= 0 ||
        !CentredDraw(x, y, scale, imageHandle.Value(), picture, cell, target)) {
        return;
    }
    video->DrawFaded(*picture, cell, target, mirrored, std::min(alpha, 255));
}
