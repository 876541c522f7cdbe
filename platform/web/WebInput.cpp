// The web host's input: the page's keyboard in DirectInput scan codes and the first gamepad as
// joypad 1, both through SDL. Gamepads start with the page (a browser lists them at once, and
// only after the player touches one), and come and go at any time. The page's on-screen buttons
// (touch screens) hold keys down too, through velk_touch_key.
#include <emscripten.h>

#include <array>

#include "platform/SdlKeys.h"
#include "platform/web/WebHost.h"

namespace web_host {

namespace {

// Keys the on-screen buttons hold: how many fingers are on each, and whether one came down since
// the last frame (a tap shorter than a frame is still one frame's press).
struct TouchKeys {
    std::array<int, 256> held{};
    std::array<bool, 256> tapped{};
    std::array<bool, 256> down{}; // this frame's
};
TouchKeys gTouch;

class WebInput : public platform_host::Input {
  public:
    ~WebInput() override { End(); }

    void Start() override {
        padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!padsReady_) {
            LogWarning("no joypad: %s", SDL_GetError());
        }
        OpenFirstPad();
    }

    void End() override {
        ClosePad();
        if (padsReady_) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            padsReady_ = false;
        }
    }

    // A page is never closed from inside: it runs until the tab goes.
    bool Pump() override {
        for (std::size_t code = 0; code < gTouch.down.size(); ++code) {
            gTouch.down[code] = gTouch.held[code] > 0 || gTouch.tapped[code];
            gTouch.tapped[code] = false;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_CONTROLLERDEVICEADDED) {
                OpenFirstPad();
            } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && pad_ != nullptr &&
                       event.cdevice.which == padId_) {
                ClosePad();
                OpenFirstPad();
            }
        }
        return true;
    }

    void ReadKeyboard(unsigned char buffer[256]) override {
        sdl_keys::ReadKeyboard(buffer);
        for (std::size_t code = 0; code < gTouch.down.size(); ++code) {
            if (gTouch.down[code]) {
                buffer[code] = 0x80;
            }
        }
    }

    int PadMask() override { return pad_ != nullptr ? sdl_keys::ControllerMask(pad_) : 0; }
    int PadButtons() override { return pad_ != nullptr ? sdl_keys::ControllerButtons(pad_) : 0; }

  private:
    void OpenFirstPad() {
        if (pad_ != nullptr || !padsReady_) {
            return;
        }
        pad_ = sdl_keys::OpenFirstController(padId_);
    }

    void ClosePad() {
        if (pad_ != nullptr) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
            padId_ = -1;
        }
    }

    bool padsReady_ = false;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
};

} // namespace

} // namespace web_host

// An on-screen button going down or up: the DirectInput scan code it holds (each finger counts).
extern "C" EMSCRIPTEN_KEEPALIVE void velk_touch_key(int code, int down) {
    if (code <= 0 || code >= 256) {
        return;
    }
    const auto at = static_cast<std::size_t>(code);
    if (down != 0) {
        ++web_host::gTouch.held[at];
        web_host::gTouch.tapped[at] = true;
    } else if (web_host::gTouch.held[at] > 0) {
        --web_host::gTouch.held[at];
    }
}

namespace web_host {

std::unique_ptr<platform_host::Input> MakeWebInput() {
    return std::make_unique<WebInput>();
}

} // namespace web_host
