// The window host's input: the keyboard in DirectInput scan codes, the first game controller as
// joypad 1 (started in the background after the first frame, with hot-plug), closing the window,
// and F11 or Alt+Enter for full screen.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "platform/SdlKeys.h"
#include "platform/window/WindowHost.h"

namespace window_host {

namespace {

class WindowInput : public platform_host::Input {
  public:
    explicit WindowInput(WindowVideo& video) : video_(video) {}
    ~WindowInput() override { End(); }

    void Start() override {
        controllersReady_ = false;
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
        CloseController();
        if (controllersReady_) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
        controllersReady_ = false;
        starterDone_ = false;
        starterError_.clear();
    }

    bool Pump() override {
        bool open = true;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            open = HandleEvent(event) && open;
        }
        PollStarter();
        return open;
    }

    void ReadKeyboard(unsigned char buffer[256]) override { sdl_keys::ReadKeyboard(buffer); }

    int PadMask() override { return pad_ != nullptr ? sdl_keys::ControllerMask(pad_) : 0; }

    int PadButtons() override { return pad_ != nullptr ? sdl_keys::ControllerButtons(pad_) : 0; }

    void FramePresented() override {
        if (++frames_ == 1) {
            // Controllers can take the best part of a second to start: never before the first
            // frame.
            StartControllersInBackground();
        }
    }

    bool ControllersReady() const { return controllersReady_; }
    bool PadOpen() const { return pad_ != nullptr; }

    static WindowInput* gRunning;

  private:
    // False for the close request.
    bool HandleEvent(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0 && (event.key.keysym.scancode == SDL_SCANCODE_F11 ||
                                          ((event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                            event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                                           (event.key.keysym.mod & KMOD_ALT) != 0))) {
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
        case SDL_CONTROLLERDEVICEADDED:
            if (controllersReady_) { // a start-up still under way reports its devices when done
                OpenFirstController();
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controllersReady_ && event.cdevice.which == padId_) {
                CloseController();
                OpenFirstController();
            }
            return true;
        default:
            return true;
        }
    }

    void StartControllersInBackground() {
        if (starter_.joinable() || controllersReady_) {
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
        if (!starterError_.empty()) {
            LogWarning("no joypad: %s", starterError_.c_str());
            return;
        }
        controllersReady_ = true;
        OpenFirstController();
    }

    void OpenFirstController() {
        if (pad_ != nullptr) {
            return;
        }
        pad_ = sdl_keys::OpenFirstController(padId_);
    }

    void CloseController() {
        if (pad_ != nullptr) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
            padId_ = -1;
        }
    }

    WindowVideo& video_;
    std::uint64_t frames_ = 0;
    std::thread starter_;
    std::atomic<bool> starterDone_{false};
    std::string starterError_;
    bool controllersReady_ = false;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
};

WindowInput* WindowInput::gRunning = nullptr;

} // namespace

std::unique_ptr<platform_host::Input> MakeWindowInput(WindowVideo& video) {
    return std::make_unique<WindowInput>(video);
}

bool ControllersReady() {
    return WindowInput::gRunning != nullptr && WindowInput::gRunning->ControllersReady();
}

bool PadOpen() {
    return WindowInput::gRunning != nullptr && WindowInput::gRunning->PadOpen();
}

int DirectInputScanCode(int sdlScancode) {
    return sdl_keys::DirectInputScanCode(sdlScancode);
}

} // namespace window_host
