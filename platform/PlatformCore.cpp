// The hosts: set-up, start and end, the message pump, clearing, presenting and pacing, the
// picture as presented, the observer and the message lines.
#include <SDL_image.h>
#include <sys/prctl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <vector>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/CoreState.h"
#include "platform/FramePacer.h"
#include "platform/Letterbox.h"
#include "platform/PlatformInternal.h"
#include "platform/PlatformProbe.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// The last stretch before a deadline is spun rather than slept: a sleep wakes up to a tenth of a
// millisecond late even on an idle machine. Spinning this long costs about 1% of a core.
constexpr std::int64_t kSpinWindowNs = 200000;
// How late the window host's thread may be woken from a sleep (Linux's default is 50 us).
constexpr unsigned long kTimerSlackNs = 1000;

struct Settings {
    PlatformHost host = PlatformHost::Window;
    bool windowed = true;
    std::string title = "Velkaronde";
    bool logOutput = false;
    bool runWhenInactive = true;
    bool archiveLookup = false;
    std::string archiveExtension = "dat";
    Color clearColor = 0;
    int drawTarget = kBackBuffer;
};

struct Core {
    bool started = false;
    PlatformHost host = PlatformHost::Window;
    bool sdlStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backBuffer = nullptr; // window host: the 640 x 480 picture when it is scaled
    bool direct = false;               // window host: drawing straight into the window
    SDL_Surface* canvas = nullptr;     // offscreen host: what the software renderer draws into
    SDL_Surface* presented = nullptr;  // offscreen host: the canvas as of the last PresentFrame
    bool vsync = false;
    bool closing = false;
    int savedTimerSlack = -1; // the thread's own timer slack, given back at the end
    std::uint64_t frames = 0;
    FramePacer pacer;
};

Settings gSettings;
Core gCore;
PlatformObserver* gObserver = nullptr;

std::int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Sleeps until shortly before the deadline, then spins until it has passed.
void WaitUntil(std::int64_t deadline) {
    const std::int64_t wake = deadline - kSpinWindowNs;
    if (NowNs() < wake) {
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(wake / 1000000000);
        ts.tv_nsec = static_cast<long>(wake % 1000000000);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
    while (NowNs() < deadline) {
    }
}

void SetDrawColor(Color color) {
    SDL_SetRenderDrawColor(gCore.renderer, static_cast<Uint8>((color >> 16) & 0xFF),
                           static_cast<Uint8>((color >> 8) & 0xFF),
                           static_cast<Uint8>(color & 0xFF), 0xFF);
}

// The window host draws straight into the window while the window shows the picture one to one,
// and into the back-buffer texture, copied out scaled at each present, otherwise. The copy costs
// a full-screen textured draw every frame, a tenth of a core on a software rasteriser, so it is
// only paid for when the picture is scaled. Switching happens where the frame's picture is
// thrown away anyway: at ClearScreen and right after a present.
void ChooseDrawTarget() {
    if (gCore.window == nullptr) {
        return;
    }
    int outWidth = 0;
    int outHeight = 0;
    // Not the renderer's output size: with the back buffer as target, that is the texture's.
    SDL_GetWindowSizeInPixels(gCore.window, &outWidth, &outHeight);
    bool direct = outWidth == kScreenWidth && outHeight == kScreenHeight;
    if (!direct && gCore.backBuffer == nullptr) {
        // Made the first time it is needed: most runs never scale the picture.
        gCore.backBuffer = SDL_CreateTexture(gCore.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, kScreenWidth, kScreenHeight);
        if (gCore.backBuffer == nullptr) {
            LogWarning("cannot make the back buffer, the picture stays unscaled: %s",
                       SDL_GetError());
            direct = true;
        } else {
            SDL_SetTextureScaleMode(gCore.backBuffer, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(gCore.backBuffer, SDL_BLENDMODE_NONE);
        }
    }
    if (direct != gCore.direct) {
        SDL_SetRenderTarget(gCore.renderer, direct ? nullptr : gCore.backBuffer);
        gCore.direct = direct;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// Mesa's drivers leave a few bytes behind per display connection and are unloaded when SDL
// closes the display, after which the leak checker cannot name them. Keeping them loaded lets
// the suppressions in tests/lsan.supp recognise those leaks.
void KeepGraphicsDriversLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            const char* name = info->dlpi_name;
            if (name != nullptr && std::strstr(name, "_dri.so") != nullptr) {
                static_cast<std::vector<std::string>*>(found)->push_back(name);
            }
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) {
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
#endif

void FreeHostResources() {
#if defined(__SANITIZE_ADDRESS__)
    KeepGraphicsDriversLoaded();
#endif
    if (gCore.backBuffer != nullptr) {
        SDL_DestroyTexture(gCore.backBuffer);
        gCore.backBuffer = nullptr;
    }
    if (gCore.renderer != nullptr) {
        SDL_DestroyRenderer(gCore.renderer);
        gCore.renderer = nullptr;
    }
    if (gCore.window != nullptr) {
        SDL_DestroyWindow(gCore.window);
        gCore.window = nullptr;
    }
    if (gCore.canvas != nullptr) {
        SDL_FreeSurface(gCore.canvas);
        gCore.canvas = nullptr;
    }
    if (gCore.presented != nullptr) {
        SDL_FreeSurface(gCore.presented);
        gCore.presented = nullptr;
    }
    IMG_Quit();
    if (gCore.savedTimerSlack > 0) {
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(gCore.savedTimerSlack), 0, 0, 0);
        gCore.savedTimerSlack = -1;
    }
    if (gCore.sdlStarted) {
        SDL_Quit();
        gCore.sdlStarted = false;
    }
}

bool StartOffscreenHost() {
    gCore.canvas =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
    gCore.presented =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
    if (gCore.canvas == nullptr || gCore.presented == nullptr) {
        LogWarning("cannot make the offscreen picture: %s", SDL_GetError());
        return false;
    }
    SDL_FillRect(gCore.presented, nullptr, 0);
    gCore.renderer = SDL_CreateSoftwareRenderer(gCore.canvas);
    if (gCore.renderer == nullptr) {
        LogWarning("cannot make the offscreen renderer: %s", SDL_GetError());
        return false;
    }
    return true;
}

SDL_Renderer* MakeWindowRenderer(SDL_Window* window, bool vsync) {
    const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsyncFlag);
    if (renderer == nullptr) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    return renderer;
}

bool StartWindowHost() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        LogWarning("cannot start the video: %s", SDL_GetError());
        return false;
    }
    gCore.sdlStarted = true;

    // Vsync only when it gives exactly our rate; any other display is paced by the clock.
    SDL_DisplayMode mode{};
    gCore.vsync = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate == 60;

    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (!gSettings.windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    gCore.window = SDL_CreateWindow(gSettings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, kScreenWidth, kScreenHeight, flags);
    if (gCore.window == nullptr) {
        LogWarning("cannot open the window: %s", SDL_GetError());
        return false;
    }
    gCore.renderer = MakeWindowRenderer(gCore.window, gCore.vsync);
    if (gCore.renderer == nullptr) {
        LogWarning("cannot make a renderer: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(gCore.renderer, &info) == 0) {
        gCore.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    gCore.direct = true; // the renderer starts out drawing into the window
    ChooseDrawTarget();
    gCore.pacer.Reset();
    gCore.savedTimerSlack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, kTimerSlackNs, 0, 0, 0);
    return true;
}

void ToggleWindowFullscreen() {
    if (gCore.window == nullptr) {
        return;
    }
    const bool full = (SDL_GetWindowFlags(gCore.window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(gCore.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void HandleWindowEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        gCore.closing = true;
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0 && (event.key.keysym.scancode == SDL_SCANCODE_F11 ||
                                      ((event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                        event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                                       (event.key.keysym.mod & KMOD_ALT) != 0))) {
            ToggleWindowFullscreen();
        }
        break;
    default:
        platform_core::HandleDeviceEvent(event);
        break;
    }
}

// The picture as presented, for screenshots: the offscreen copy, or on the window host the
// buffer the frame was drawn into (the back-buffer texture, or the window itself while it shows
// the picture one to one), which keeps the presented picture until the next ClearScreen.
SDL_Surface* CopyPresentedPicture() {
    if (!gCore.started) {
        return nullptr;
    }
    SDL_Surface* copy =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
    if (copy == nullptr) {
        return nullptr;
    }
    if (gCore.host == PlatformHost::Offscreen) {
        SDL_BlitSurface(gCore.presented, nullptr, copy, nullptr);
        return copy;
    }
    if (SDL_RenderReadPixels(gCore.renderer, nullptr, SDL_PIXELFORMAT_RGB888, copy->pixels,
                             copy->pitch) != 0) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    return copy;
}

} // namespace

// ---- Shared with the other platform files ----

namespace platform_internal {

PlatformHost CurrentHost() {
    return gCore.started ? gCore.host : gSettings.host;
}
SDL_Renderer* Renderer() {
    return gCore.renderer;
}
PlatformObserver* Observer() {
    return gObserver;
}
std::uint64_t PresentedFrameCount() {
    return gCore.frames;
}

} // namespace platform_internal

namespace platform_core {

SDL_Window* Window() {
    return gCore.window;
}

} // namespace platform_core

namespace platform_probe {

bool Running() {
    return gCore.started;
}
bool OffscreenHost() {
    return gCore.started && gCore.host == PlatformHost::Offscreen;
}
std::uint64_t FramesPresented() {
    return gCore.frames;
}

std::string WindowTitle() {
    return gCore.window != nullptr ? SDL_GetWindowTitle(gCore.window) : "";
}

bool WindowSize(int& width, int& height) {
    if (gCore.window == nullptr) {
        return false;
    }
    SDL_GetWindowSize(gCore.window, &width, &height);
    return true;
}

bool IsFullscreen() {
    return gCore.window != nullptr &&
           (SDL_GetWindowFlags(gCore.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void ToggleFullscreen() {
    ToggleWindowFullscreen();
}

void RequestClose() {
    if (gCore.window == nullptr) {
        return;
    }
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

bool VsyncInUse() {
    return gCore.window != nullptr && gCore.vsync;
}

void ResizeWindow(int width, int height) {
    if (gCore.window != nullptr) {
        SDL_SetWindowSize(gCore.window, width, height);
    }
}

bool DrawingIntoWindow() {
    return gCore.window != nullptr && gCore.direct;
}

std::uint32_t ReadWindowPixel(int x, int y) {
    if (gCore.window == nullptr) {
        return 0;
    }
    SDL_Texture* target = SDL_GetRenderTarget(gCore.renderer);
    SDL_SetRenderTarget(gCore.renderer, nullptr);
    Uint32 pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(gCore.renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4);
    SDL_SetRenderTarget(gCore.renderer, target);
    return pixel & 0xFFFFFF;
}

} // namespace platform_probe

// ---- Set-up ----

void SetPlatformHost(PlatformHost host) {
    gSettings.host = host;
}
void SetWindowed(bool windowed) {
    gSettings.windowed = windowed;
    if (gCore.window != nullptr) {
        SDL_SetWindowFullscreen(gCore.window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}
void SetWindowTitle(const char* title) {
    gSettings.title = title != nullptr ? title : "";
    if (gCore.window != nullptr) {
        SDL_SetWindowTitle(gCore.window, gSettings.title.c_str());
    }
}
// The platform keeps no log file whatever this says; warnings go to stderr.
void SetLogOutput(bool on) {
    gSettings.logOutput = on;
}
// The game runs on while its window is in the background: nothing here ever pauses.
void SetRunWhenInactive(bool on) {
    gSettings.runWhenInactive = on;
}
// Archives are always looked up next to folders (Files.cpp); the settings are kept for the record.
void SetArchiveLookup(bool on) {
    gSettings.archiveLookup = on;
}
void SetArchiveExtension(const char* extension) {
    gSettings.archiveExtension = extension != nullptr ? extension : "";
}
// The picture is always 640 x 480 (the window scales it); other sizes are refused.
int SetScreenMode(int width, int height, int /*refreshRate*/) {
    return width == kScreenWidth && height == kScreenHeight ? 0 : -1;
}

void SetDrawTarget(int target) {
    gSettings.drawTarget = target;
}
void SetClearColor(int r, int g, int b) {
    gSettings.clearColor = MakeColor(r, g, b);
}

// ---- Start and end ----

int StartPlatform() {
    if (gCore.started) {
        return 0;
    }
    gCore = Core{};
    gCore.host = gSettings.host;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        LogWarning("cannot start PNG decoding: %s", IMG_GetError());
    }
    const bool hostUp =
        gCore.host == PlatformHost::Offscreen ? StartOffscreenHost() : StartWindowHost();
    if (!hostUp) {
        FreeHostResources();
        gCore = Core{};
        return -1;
    }
    gCore.started = true;
    if (!platform_internal::StartFiles()) {
        gCore.started = false;
        FreeHostResources();
        gCore = Core{};
        return -1;
    }
    platform_internal::StartText();
    platform_internal::StartAudio();
    platform_core::StartImages();
    platform_core::StartDevices();
    ClearScreen();
    return 0;
}

void EndPlatform() {
    if (!gCore.started) {
        return;
    }
    platform_core::EndDevices();
    platform_internal::EndAudio();
    platform_internal::EndText();
    platform_internal::EndFiles();
    platform_core::EndImages();
    FreeHostResources();
    gCore = Core{};
}

// ---- Frame ----

int PumpMessages() {
    if (!gCore.started) {
        return -1;
    }
    if (gCore.host == PlatformHost::Window) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            HandleWindowEvent(event);
        }
        platform_core::PollDevices();
    }
    return gCore.closing ? -1 : 0;
}

void ClearScreen() {
    if (gCore.renderer == nullptr) {
        return;
    }
    ChooseDrawTarget();
    SetDrawColor(gSettings.clearColor);
    SDL_RenderClear(gCore.renderer);
}

void PresentFrame() {
    if (!gCore.started) {
        return;
    }
    if (gCore.host == PlatformHost::Offscreen) {
        SDL_RenderFlush(gCore.renderer);
        std::memcpy(gCore.presented->pixels, gCore.canvas->pixels,
                    static_cast<std::size_t>(gCore.canvas->pitch) * kScreenHeight);
        ++gCore.frames;
        return;
    }

    SDL_Renderer* renderer = gCore.renderer;
    if (!gCore.direct) {
        SDL_SetRenderTarget(renderer, nullptr);
        int outWidth = kScreenWidth;
        int outHeight = kScreenHeight;
        SDL_GetRendererOutputSize(renderer, &outWidth, &outHeight);
        const PictureArea area = FitPicture(outWidth, outHeight);
        if (area.width != outWidth || area.height != outHeight) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
            SDL_RenderClear(renderer); // the bars
        }
        const SDL_Rect picture{area.x, area.y, area.width, area.height};
        SDL_RenderCopy(renderer, gCore.backBuffer, nullptr, &picture);
    }

    std::int64_t deadline = gCore.pacer.NextDeadline(NowNs());
    if (gCore.vsync) {
        // The display's refresh does the last part of the wait.
        deadline -= FramePacer::kPeriodNs / 3;
    }
    WaitUntil(deadline);
    SDL_RenderPresent(renderer);
    gCore.pacer.Presented(NowNs());
    if (!gCore.direct) {
        SDL_SetRenderTarget(renderer, gCore.backBuffer);
    }
    ChooseDrawTarget();
    ++gCore.frames;

    platform_core::UploadFinishedImages();
    if (gCore.frames == 1) {
        // Controllers can take the best part of a second to start: never before the first frame.
        platform_core::StartControllersInBackground();
    }
}

// ---- The picture as presented ----

bool SaveScreenshot(const char* path) {
    if (path == nullptr) {
        return false;
    }
    SDL_Surface* picture = CopyPresentedPicture();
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
    if (!gCore.started || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
        return 0;
    }
    if (gCore.host == PlatformHost::Offscreen) {
        const auto* row = static_cast<const Uint8*>(gCore.presented->pixels) +
                          static_cast<std::ptrdiff_t>(y) * gCore.presented->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
        return pixel & 0xFFFFFF;
    }
    Uint32 pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    if (SDL_RenderReadPixels(gCore.renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4) != 0) {
        return 0;
    }
    return pixel & 0xFFFFFF;
}

// ---- Observer and messages ----

void SetPlatformObserver(PlatformObserver* observer) {
    gObserver = observer;
}

void LogWarning(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // One line, whatever the message holds.
    for (char* c = text; *c != '\0'; ++c) {
        if (*c == '\n' || *c == '\r') {
            *c = ' ';
        }
    }
    std::fprintf(stderr, "velkaronde: warning: %s\n", text);
    std::fflush(stderr);
}

void ShowFatalError(const char* message) {
    const char* text = message != nullptr ? message : "";
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    if (platform_internal::CurrentHost() == PlatformHost::Window) {
        // No display, no box: the line on stderr is enough.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, gSettings.title.c_str(), text, gCore.window);
    }
}
