// The window host's picture: a resizable window and SDL's renderer, the picture letterboxed when
// the window is not 640 x 480, F11 and Alt+Enter for full screen, and the frame pacing clock.
#include <sys/prctl.h>

// The address sanitizer, as GCC and clang each tell it.
#if defined(VELK_ADDRESS_SANITIZER)
#define VELK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELK_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(VELK_ADDRESS_SANITIZER)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <vector>
#endif

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/offscreen/Canvas.h"
#include "platform/window/Letterbox.h"
#include "platform/window/WindowHost.h"

namespace window_host {

namespace {

// The last stretch before a deadline is spun rather than slept: a sleep wakes up to a tenth of a
// millisecond late even on an idle machine. Spinning this long costs about 1% of a core.
constexpr std::int64_t kSpinWindowNs = 200000;
// How late the window host's thread may be woken from a sleep (Linux's default is 50 us).
constexpr unsigned long kTimerSlackNs = 1000;
// The title bar a window is given when the window manager has not said how tall it is (or
// before the window is open). Thin side borders are not counted: a 1280-pixel screen holds a
// 1280-pixel picture.
constexpr int kAssumedTitleBar = 32;

WindowVideo* gRunning = nullptr;
bool gNoDisplay = false; // the last start found no display

// SDL's video drivers that open no window. SDL falls back to "offscreen" when no display opens,
// and the game would then run unseen until killed: they are used only when asked for by name.
bool ShowsNothing(const char* driver) {
    return driver != nullptr &&
           (strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0);
}

// Whether SDL_VIDEODRIVER (a name, or names with commas between) names `driver`.
bool AskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr) {
        return false;
    }
    const std::string names = asked;
    std::size_t from = 0;
    while (from <= names.size()) {
        std::size_t to = names.find(',', from);
        if (to == std::string::npos) {
            to = names.size();
        }
        if (strcasecmp(names.substr(from, to - from).c_str(), driver) == 0) {
            return true;
        }
        from = to + 1;
    }
    return false;
}

// "DISPLAY=:0", or "DISPLAY is not set".
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(name) + "=" + value
                                              : std::string(name) + " is not set";
}

// The line for a start that found only `fallback`: the drivers SDL tried before it, in its order.
std::string NoDisplayLine(const char* fallback) {
    std::string tried;
    const int count = SDL_GetNumVideoDrivers();
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name == nullptr || strcasecmp(name, fallback) == 0) {
            break;
        }
        tried += (tried.empty() ? "" : ", ") + std::string(name);
    }
    return "no display: no window could be opened (SDL tried " +
           (tried.empty() ? std::string("no driver") : tried) + "; " + Variable("DISPLAY") + ", " +
           Variable("WAYLAND_DISPLAY") +
           "); set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=offscreen to run without a "
           "window";
}

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Sleeps until shortly before the deadline, then spins until it has passed.
void WaitUntil(std::int64_t deadline) {
    const std::int64_t wake = deadline - kSpinWindowNs;
    if (MonotonicNs() < wake) {
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(wake / 1000000000);
        ts.tv_nsec = static_cast<long>(wake % 1000000000);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
    while (MonotonicNs() < deadline) {
    }
}

#if defined(VELK_ADDRESS_SANITIZER)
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

} // namespace

// ---- The clock ----

std::int64_t WindowClock::NowNs() {
    return MonotonicNs();
}

void WindowClock::WaitForFrame() {
    std::int64_t deadline = pacer_.NextDeadline(MonotonicNs());
    if (video_.Vsync()) {
        // The display's refresh does the last part of the wait.
        deadline -= FramePacer::kPeriodNs / 3;
    }
    WaitUntil(deadline);
}

void WindowClock::FrameShown() {
    pacer_.Presented(MonotonicNs());
}

// ---- The window ----

WindowVideo* RunningVideo() {
    return gRunning;
}

bool NoDisplayFound() {
    return gNoDisplay;
}

WindowVideo::~WindowVideo() {
    if (gRunning == this) {
        gRunning = nullptr;
    }
#if defined(VELK_ADDRESS_SANITIZER)
    KeepGraphicsDriversLoaded();
#endif
    if (savedTimerSlack_ > 0) {
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(savedTimerSlack_), 0, 0, 0);
    }
    StopHearingEndSignals();
}

bool WindowVideo::Start(const platform_host::Settings& settings) {
    gNoDisplay = false;
    if (!StartSdlVideo()) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (ShowsNothing(driver) && !AskedFor(driver)) {
        noDisplay_ = NoDisplayLine(driver);
        gNoDisplay = true;
        return false;
    }
    HearEndSignals(); // beside SDL's own SIGTERM and SIGINT, from here on

    // Vsync only when it gives exactly our rate; any other display is paced by the clock.
    SDL_DisplayMode mode{};
    vsync_ = settings.vsync && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate == 60;

    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (!settings.windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (settings.scale <= 0) {
        flags |= SDL_WINDOW_MAXIMIZED;
    }
    // Never larger than the screen holds, title bar and all.
    const int scale = FittingScale(settings.scale > 0 ? settings.scale : 1);
    if (!OpenWindow(settings.title, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                    kScreenHeight * scale, flags, "the window")) {
        return false;
    }
    WatchForLostDisplay();
    if (!MakeRenderer(vsync_)) {
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    // The 640 x 480 picture, uploaded each frame.
    frame_ = MakeFrameTexture(SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING);
    if (frame_ == nullptr) {
        LogWarning("cannot make the window's picture: %s", SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    std::unique_ptr<platform_host::Canvas> canvas = platform_host::MakeCanvas();
    canvas_ = canvas.get();
    painter_ = std::move(canvas);
    if (!canvas_->Start(settings)) {
        return false;
    }
    savedTimerSlack_ = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, kTimerSlackNs, 0, 0, 0);
    gRunning = this;
    return true;
}

void WindowVideo::SetWindowed(bool windowed) {
    SDL_SetWindowFullscreen(window_, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowVideo::SetScale(int scale) {
    if (window_ == nullptr || Fullscreen()) {
        return;
    }
    if (scale <= 0) {
        SDL_MaximizeWindow(window_);
        return;
    }
    SDL_RestoreWindow(window_);
    scale = FittingScale(scale);
    SDL_SetWindowSize(window_, kScreenWidth * scale, kScreenHeight * scale);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool WindowVideo::Fullscreen() {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool WindowVideo::Focused() {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void WindowVideo::WindowRoom(int& width, int& height) {
    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            usable.w = mode.w;
            usable.h = mode.h;
        }
    }
    int top = 0;
    int bottom = 0;
    if (window_ == nullptr ||
        SDL_GetWindowBordersSize(window_, &top, nullptr, &bottom, nullptr) != 0 || top <= 0) {
        top = kAssumedTitleBar;
        bottom = 0;
    }
    width = usable.w;
    height = usable.h - top - bottom;
}

int WindowVideo::FittingScale(int wanted) {
    int width = 0;
    int height = 0;
    WindowRoom(width, height);
    int scale = wanted;
    while (scale > 1 && (kScreenWidth * scale > width || kScreenHeight * scale > height)) {
        --scale;
    }
    return scale < 1 ? 1 : scale;
}

void WindowVideo::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The frame is composed on the processor, in the offscreen host's 640 x 480 canvas (its plain
// and colour-keyed blits are far cheaper than a software rasteriser's textured draws), and the
// window's renderer does two things a frame: one upload of the whole picture into a streaming
// texture, and one copy of it, scaled by a whole number with the nearest pixel, into the window.
// Under a software rasteriser (Mesa's, on Xvfb) nearly all of the window's own cost is that
// one copy: about 1.9 ms of a frame at 1x, the same whether the texture is RGB888, ARGB8888 or
// ABGR8888, on the GL or GLES2 renderer; the upload is too small to measure. A light frame pays
// it in full, while a full game frame at 1x costs what drawing each sprite into the window did.
bool WindowVideo::DrawingIntoWindow() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    return width == kScreenWidth && height == kScreenHeight;
}

void WindowVideo::FinishFrame() {
    canvas_->FinishFrame();
    SDL_UpdateTexture(frame_, nullptr, canvas_->FramePixels(), kScreenWidth * 4);
    int outWidth = kScreenWidth;
    int outHeight = kScreenHeight;
    SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
    const PictureArea area = FitPicture(outWidth, outHeight);
    if (area.width != outWidth || area.height != outHeight) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
        SDL_RenderClear(renderer_); // the bars
    }
    const SDL_Rect picture{area.x, area.y, area.width, area.height};
    SDL_RenderCopy(renderer_, frame_, nullptr, &picture);
}

void WindowVideo::ShowFrame() {
    SDL_RenderPresent(renderer_);
    canvas_->ShowFrame();
}

} // namespace window_host
