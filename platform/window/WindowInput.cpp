// The window host's input (sdl/SdlInput.h): the controllers started in the background after the
// first frame, closing the window (or SIGHUP and SIGQUIT, heard as SDL hears SIGTERM), F11 or
// Alt+Enter for full screen, and a picture to draw again when the window was uncovered or
// resized.
#include <atomic>
#include <csignal>
#include <string>
#include <thread>

#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/window/WindowHost.h"

namespace window_host {

namespace {

class WindowInput : public sdl_host::SdlInput {
  public:
    explicit WindowInput(WindowVideo& video) : video_(video) {}
    ~WindowInput() override { WindowInput::End(); }

    void Start() override {
        starterDone_ = false;
        frames_ = 0;
        gRunning = this;
    }

    void End() override {
        if (gRunning == this) {
            gRunning = nullptr;
        }
        if (starter_.joinable()) {
            starter_.join();
        }
        SdlInput::End();
        starterDone_ = false;
        starterError_.clear();
    }

    bool Pump() override {
        PostEndSignalQuit();
        const bool open = SdlInput::Pump();
        PollStarter();
        return open;
    }

    void FramePresented() override {
        if (++frames_ == 1) {
            // Controllers can take the best part of a second to start: never before the first
            // frame.
            StartControllersInBackground();
        }
    }

    static WindowInput* gRunning;

  protected:
    bool HostEvent(const SDL_Event& event) override {
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0 && TogglesFullscreen(sdl_keys::EventScanCode(event.key),
                                                           sdl_keys::AltHeld(event.key))) {
                video_.ToggleFullscreen();
            }
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                video_.MarkLost(); // a held picture must be drawn again
            }
            return true;
        default:
            return true;
        }
    }

  private:
    // F11, or Alt with either Enter.
    static bool TogglesFullscreen(int scanCode, bool alt) {
        return scanCode == sdl_keys::kF11 ||
               (alt && (scanCode == sdl_keys::kEnter || scanCode == sdl_keys::kKeypadEnter));
    }

    void StartControllersInBackground() {
        if (starter_.joinable() || PadsReady()) {
            return;
        }
        // Nothing else touches the joystick or controller API until this thread has been joined;
        // SDL's own event pump only looks at joysticks once their start-up is complete.
        starter_ = std::thread([this] {
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
                starterError_ = SDL_GetError();
            }
            starterDone_ = true;
            SDL_TLSCleanup(); // SDL keeps per-thread error text; this is not an SDL thread
        });
    }

    void PollStarter() {
        if (!starter_.joinable() || !starterDone_) {
            return;
        }
        starter_.join();
        PadsStarted(starterError_.empty() ? nullptr : starterError_.c_str());
    }

    WindowVideo& video_;
    std::uint64_t frames_ = 0;
    std::thread starter_;
    std::atomic<bool> starterDone_{false};
    std::string starterError_;
};

WindowInput* WindowInput::gRunning = nullptr;

// The end signals heard beside SIGTERM and SIGINT, what was in place before, and the last one
// that came and is not yet a quit event.
constexpr int kEndSignals[] = {SIGHUP, SIGQUIT};
constexpr int kEndSignalCount = static_cast<int>(sizeof kEndSignals / sizeof kEndSignals[0]);
struct sigaction gBeforeEndSignals[kEndSignalCount];
bool gHearing = false;
volatile std::sig_atomic_t gEndSignal = 0;

// Only a store: the event pump does the rest.
void NoteEndSignal(int signal) {
    gEndSignal = signal;
}

} // namespace

void HearEndSignals() {
    if (gHearing) {
        return;
    }
    gHearing = true;
    gEndSignal = 0;
    struct sigaction noting = {};
    noting.sa_handler = NoteEndSignal;
    sigemptyset(&noting.sa_mask);
    noting.sa_flags = SA_RESTART;
    for (int i = 0; i < kEndSignalCount; ++i) {
        sigaction(kEndSignals[i], nullptr, &gBeforeEndSignals[i]);
        // As SDL does with its two: a handler already there, or the signal ignored, stays.
        if (gBeforeEndSignals[i].sa_handler == SIG_DFL) {
            sigaction(kEndSignals[i], &noting, nullptr);
        }
    }
}

void StopHearingEndSignals() {
    if (!gHearing) {
        return;
    }
    gHearing = false;
    for (int i = 0; i < kEndSignalCount; ++i) {
        struct sigaction now = {};
        if (sigaction(kEndSignals[i], nullptr, &now) == 0 && now.sa_handler == NoteEndSignal) {
            sigaction(kEndSignals[i], &gBeforeEndSignals[i], nullptr);
        }
    }
}

bool PostEndSignalQuit() {
    if (gEndSignal == 0) {
        return false;
    }
    gEndSignal = 0;
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    quit.quit.timestamp = SDL_GetTicks();
    SDL_PushEvent(&quit);
    return true;
}

std::unique_ptr<platform_host::Input> MakeWindowInput(WindowVideo& video) {
    return std::make_unique<WindowInput>(video);
}

bool ControllersReady() {
    return WindowInput::gRunning != nullptr && WindowInput::gRunning->PadsReady();
}

bool PadOpen() {
    return WindowInput::gRunning != nullptr && WindowInput::gRunning->PadOpen();
}

int DirectInputScanCode(int sdlScancode) {
    return sdl_keys::DirectInputScanCode(sdlScancode);
}

} // namespace window_host
