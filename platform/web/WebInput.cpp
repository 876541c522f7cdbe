// The web host's input (sdl/SdlInput.h): the page's keyboard and the first gamepad as joypad 1.
// Gamepads start with the page (a browser lists them at once, and only after the player touches
// one). The page's on-screen buttons (touch screens) hold keys down too, through velk_touch_key.
#include <emscripten.h>

#include <array>

#include "platform/sdl/SdlInput.h"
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

class WebInput : public sdl_host::SdlInput {
  public:
    void Start() override {
        PadsStarted(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? nullptr : SDL_GetError());
    }

    // A page is never closed from inside: it runs until the tab goes.
    bool Pump() override {
        for (std::size_t code = 0; code < gTouch.down.size(); ++code) {
            gTouch.down[code] = gTouch.held[code] > 0 || gTouch.tapped[code];
            gTouch.tapped[code] = false;
        }
        SdlInput::Pump();
        return true;
    }

    void ReadKeyboard(unsigned char buffer[256]) override {
        SdlInput::ReadKeyboard(buffer);
        for (std::size_t code = 0; code < gTouch.down.size(); ++code) {
            if (gTouch.down[code]) {
                buffer[code] = 0x80;
            }
        }
    }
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
