// The platform's start and end, the message pump, clearing and presenting, and the message lines.
// Everything that differs between hosts is behind the interfaces in Host.h; the host is picked
// once, in StartPlatform (hosts/Hosts.cpp), which starts it here.
#include <SDL_image.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/PlatformInternal.h"
#include "platform/SdlViews.h"
#include "platform/formats/Printable.h"

namespace {

struct Setup {
    PlatformHost host = PlatformHost::Window;
    platform_host::Settings settings;
    Color clearColor = 0;
};

struct Core {
    bool started = false;
    bool closing = false;
    bool waited = false; // this frame's wait for its time is over (PumpMessages)
    std::uint64_t frames = 0;
    std::uint64_t framesToldToInput = 0;
    PlatformHost kind = PlatformHost::Window;
    platform_host::Host host;
};

Setup gSetup;
Core gCore;
std::string gDisplayProblem; // from the last start that failed for want of a display

void EndHost() {
    gCore.host = platform_host::Host{};
    IMG_Quit();
    SDL_Quit();
}

} // namespace

PlatformObserver* platform_internal::gObserver = nullptr;
std::vector<std::int64_t>* platform_internal::gPresentTimes = nullptr;

namespace platform_internal {

platform_host::Host* RunningHost() {
    return gCore.started ? &gCore.host : nullptr;
}
PlatformHost RunningHostId() {
    return gCore.kind;
}
std::uint64_t PresentedFrameCount() {
    return gCore.frames;
}
PlatformHost ChosenHost() {
    return gSetup.host;
}
const std::string& WindowTitle() {
    return gSetup.settings.title;
}

} // namespace platform_internal

// ---- Set-up ----

void SetPlatformHost(PlatformHost host) {
    gSetup.host = host;
}
void SetWindowed(bool windowed) {
    gSetup.settings.windowed = windowed;
    if (gCore.started) {
        gCore.host.video->SetWindowed(windowed);
    }
}
void SetWindowTitle(const char* title) {
    gSetup.settings.title = title != nullptr ? title : "";
    if (gCore.started) {
        gCore.host.video->SetTitle(gSetup.settings.title);
    }
}
void SetVsync(bool on) {
    gSetup.settings.vsync = on;
}
void SetWindowScale(int scale) {
    gSetup.settings.scale = scale;
    if (gCore.started) {
        gCore.host.video->SetScale(scale);
    }
}
void SetWindowIcon(const char* path) {
    std::vector<unsigned char> bytes;
    std::string error;
    if (!gCore.started || !platform_internal::ReadWholeFile(path, bytes, error)) {
        return;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* icon = stream != nullptr ? IMG_LoadPNG_RW(stream) : nullptr; // PNG only
    if (stream != nullptr) {
        SDL_RWclose(stream);
    }
    if (icon != nullptr) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(icon);
        if (rgba != nullptr) {
            gCore.host.video->SetIcon(sdl_views::ViewOf(*rgba));
            SDL_FreeSurface(rgba);
        }
    }
}
// The picture is always 640 x 480 (the window scales it); other sizes are refused.
int SetScreenMode(int width, int height) {
    return width == kScreenWidth && height == kScreenHeight ? 0 : -1;
}
void SetClearColor(int r, int g, int b) {
    gSetup.clearColor = MakeColor(r, g, b);
}

// ---- Start and end ----

int platform_internal::StartOn(const platform_host::HostKind& kind) {
    if (gCore.started) {
        return 0;
    }
    // Whatever calls exit() while the platform runs (a library's error handler, say), the
    // platform ends first and in its own order: its worker threads are joined while what they use
    // is still there, and no static is left holding a running thread when the statics go. What it
    // touches outlives this: the layer's state is either made before main (as gCore is) or made
    // once and never destroyed (the text and file states), since statics made after this line are
    // destroyed before it runs.
    static bool endsAtExit = false;
    if (!endsAtExit) {
        endsAtExit = std::atexit(EndPlatform) == 0;
    }
    gCore = Core{};
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        LogWarning("cannot start PNG decoding: %s", IMG_GetError());
    }
    gCore.kind = kind.id;
    gDisplayProblem.clear();
    gCore.host = kind.make();
    if (!gCore.host.video->Start(gSetup.settings)) {
        gDisplayProblem = gCore.host.video->NoDisplay();
        EndHost();
        return -1;
    }
    gCore.started = true;
    if (!platform_internal::StartFiles()) {
        gCore.started = false;
        EndHost();
        return -1;
    }
    platform_internal::StartText();
    platform_internal::StartSound();
    platform_internal::StartImages();
    gCore.host.input->Start();
    ClearScreen();
    return 0;
}

std::string DisplayProblem() {
    return gDisplayProblem;
}

void EndPlatform() {
    if (!gCore.started) {
        return;
    }
    gCore.host.input->End();
    platform_internal::DropKeptFrame();
    platform_internal::EndSound();
    platform_internal::EndText();
    platform_internal::EndFiles();
    platform_internal::EndImages();
    gCore.started = false;
    EndHost();
    gCore = Core{};
}

// ---- Frame ----

// The input is read as late as the pacing allows: a frame waits for its time first, then its
// events are handled, and the game updates, draws and presents at once after. A key that comes
// in during the wait is on screen one frame's work after the wait ends. Later calls in the same
// frame only handle events.
int PumpMessages() {
    if (!gCore.started) {
        return -1;
    }
    platform_host::Host& host = gCore.host;
    if (!gCore.waited) {
        host.clock->WaitForFrame();
        gCore.waited = true;
    }
    if (gCore.framesToldToInput != gCore.frames) {
        gCore.framesToldToInput = gCore.frames;
        host.input->FramePresented(); // the window host starts its controllers after frame 1
    }
    if (!host.input->Pump()) {
        gCore.closing = true;
    }
    return gCore.closing ? -1 : 0;
}

void ClearScreen() {
    if (gCore.started) {
        gCore.host.video->Clear(gSetup.clearColor);
    }
}

void PresentFrame() {
    if (!gCore.started) {
        return;
    }
    platform_host::Host& host = gCore.host;
    if (!gCore.waited) {
        host.clock->WaitForFrame(); // a loop that does not pump is paced all the same
    }
    gCore.waited = false;
    if (!platform_internal::TakeHeldFrame()) {
        host.video->FinishFrame();
        host.video->ShowFrame();
    }
    if (platform_internal::gPresentTimes != nullptr) {
        // steady_clock is CLOCK_MONOTONIC, which other processes (an input injector) share.
        platform_internal::gPresentTimes->push_back(
            std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count());
    }
    host.clock->FrameShown();
    ++gCore.frames;
}

void RunFrames(bool (*step)(void*), void* context) {
    if (gCore.started) {
        gCore.host.clock->RunFrames(step, context);
        return;
    }
    while (step(context)) {
    }
}

// ---- Input ----

void ReadKeyboard(unsigned char buffer[256]) {
    if (buffer == nullptr) {
        return;
    }
    std::memset(buffer, 0, 256);
    if (gCore.started) {
        gCore.host.input->ReadKeyboard(buffer);
    }
}

int ReadJoypad(int pad) {
    return pad == 1 && gCore.started ? gCore.host.input->PadMask() : 0;
}

// ---- Messages ----

void LogWarning(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // One line, whatever the message holds: line breaks become spaces, and any other control
    // character (from a file name or a row of the data) is written out as \xNN. A carriage
    // return too: in a name from the data ("teki1\r") it is why the name is not found.
    for (char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            *c = ' ';
        }
    }
    std::fprintf(stderr, "velkaronde: warning: %s\n", formats::PrintableText(text).c_str());
    std::fflush(stderr);
}
