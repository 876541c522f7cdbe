#include "platform/window/WindowHost.h"

namespace platform_host {

Host MakeWindowHost() {
    auto video = std::make_unique<window_host::WindowVideo>();
    Host host;
    host.clock = std::make_unique<window_host::WindowClock>(*video);
    host.input = window_host::MakeWindowInput(*video);
    host.audio = window_host::MakeWindowAudio();
    host.video = std::move(video);
    return host;
}

void ShowWindowFatal(const char* title, const char* text) {
    // No display, no box: the line on stderr is enough.
    window_host::WindowVideo* running = window_host::RunningVideo();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text,
                             running != nullptr ? running->Window() : nullptr);
}

} // namespace platform_host
