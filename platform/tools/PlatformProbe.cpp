// Facts about the running platform for tests (platform/tools/PlatformProbe.h).
#include "platform/tools/PlatformProbe.h"

#include "platform/PlatformInternal.h"
#include "platform/window/WindowHost.h"

namespace {

// Asks for the video only when a host is running. The functions below test the result for null as
// their one check for having a window.
window_host::WindowVideo* Window() {
    return platform_internal::RunningHost() != nullptr ? window_host::RunningVideo() : nullptr;
}

} // namespace

namespace platform_probe {

bool Running() {
    return platform_internal::RunningHost() != nullptr;
}
bool OffscreenHost() {
    // Running() comes first, so the host's id is asked for only while there is a host.
    return Running() && platform_internal::RunningHostId() == PlatformHost::Offscreen;
}
std::uint64_t FramesPresented() {
    return platform_internal::PresentedFrameCount();
}

std::string WindowTitle() {
    return Window() != nullptr ? SDL_GetWindowTitle(Window()->Window()) : "";
}

bool WindowSize(int& width, int& height) {
    // On false, width and height keep whatever the caller had in them.
    if (Window() == nullptr) {
        return false;
    }
    SDL_GetWindowSize(Window()->Window(), &width, &height);
    return true;
}

bool IsFullscreen() {
    // SDL's desktop full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test is true
    // for both kinds of full screen.
    return Window() != nullptr &&
           (SDL_GetWindowFlags(Window()->Window()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void ToggleFullscreen() {
    if (Window() != nullptr) {
        Window()->ToggleFullscreen();
    }
}

void RequestClose() {
    if (Window() == nullptr) {
        return;
    }
    // The event is only queued: the call returns before the host has acted on it, so a test must
    // let the host handle its events before looking for the effect.
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

bool VsyncInUse() {
    return Window() != nullptr && Window()->Vsync();
}

void ResizeWindow(int width, int height) {
    if (Window() != nullptr) {
        SDL_SetWindowSize(Window()->Window(), width, height);
    }
}

void MoveWindow(int x, int y) {
    if (Window() != nullptr) {
        SDL_SetWindowPosition(Window()->Window(), x, y);
    }
}

bool DrawingIntoWindow() {
    return Window() != nullptr && Window()->DrawingIntoWindow();
}

std::uint32_t ReadWindowPixel(int x, int y) {
    if (Window() == nullptr) {
        return 0;
    }
    Uint32 pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    // The 4 is the pitch in bytes, one row of one 32-bit pixel. The format's top byte carries no
    // colour, so it is masked off: 0xFF123456 becomes 0x123456.
    SDL_RenderReadPixels(Window()->WindowRenderer(), &one, SDL_PIXELFORMAT_RGB888, &pixel, 4);
    return pixel & 0xFFFFFF;
}

bool ControllersReady() {
    return window_host::ControllersReady();
}

int DirectInputScanCode(int sdlScancode) {
    return window_host::DirectInputScanCode(sdlScancode);
}

namespace {
int gVirtualPad = -1;                     // device index of the attached virtual joystick
SDL_Joystick* gVirtualJoystick = nullptr; // opened to set its state
} // namespace

bool PlugVirtualPad(std::string& error) {
    // A second call while the pad is plugged in succeeds without attaching another one.
    if (gVirtualPad >= 0) {
        return true;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the counts taken from SDL's game-controller enums, a controller button or axis number
    // is also the index on the virtual joystick, which the two setters below rely on.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = 0x045E; // a pad SDL knows the layout of
    desc.product_id = 0x028E;
    desc.name = "Velkaronde test pad";
    gVirtualPad = SDL_JoystickAttachVirtualEx(&desc);
    if (gVirtualPad < 0) {
        error = SDL_GetError();
        return false;
    }
    gVirtualJoystick = SDL_JoystickOpen(gVirtualPad);
    if (gVirtualJoystick == nullptr) {
        error = SDL_GetError();
        // Undoes the attachment and resets the index to -1. Otherwise the next call would take the
        // pad for plugged in and report success without a joystick to drive.
        SDL_JoystickDetachVirtual(gVirtualPad);
        gVirtualPad = -1;
        return false;
    }
    return true;
}

void UnplugVirtualPad() {
    // The joystick is closed before its device is detached. Each is tested and reset on its own,
    // so calling this with no pad, or twice, does nothing.
    if (gVirtualJoystick != nullptr) {
        SDL_JoystickClose(gVirtualJoystick);
        gVirtualJoystick = nullptr;
    }
    if (gVirtualPad >= 0) {
        SDL_JoystickDetachVirtual(gVirtualPad);
        gVirtualPad = -1;
    }
}

void SetVirtualPadButton(int button, bool down) {
    if (gVirtualJoystick != nullptr) {
        SDL_JoystickSetVirtualButton(gVirtualJoystick, button, down ? 1 : 0);
    }
}

void SetVirtualPadStick(int x, int y) {
    if (gVirtualJoystick != nullptr) {
        // The cast keeps only 16 bits, so values must stay within -32768 to 32767: 32768 would
        // turn into -32768, full right into full left.
        SDL_JoystickSetVirtualAxis(gVirtualJoystick, SDL_CONTROLLER_AXIS_LEFTX,
                                   static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(gVirtualJoystick, SDL_CONTROLLER_AXIS_LEFTY,
                                   static_cast<Sint16>(y));
    }
}

bool PadOpen() {
    return window_host::PadOpen();
}

} // namespace platform_probe
