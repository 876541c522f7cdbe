/*
 * Assembles the window host around one video object, which its clock and input hold by reference.
 */
#include "platform/window/WindowHost.h"

namespace platform_host {

Host MakeWindowHost() {
    auto video = std::make_unique<window_host::WindowVideo>();
    Host host;
    host.clock = std::make_unique<window_host::WindowClock>(*video);
    host.input = window_host::MakeWindowInput(*video);
    host.audio = window_host::MakeWindowAudio();
    // Moved last, as `*video` is needed above; the object's address stays the same.
    host.video = std::move(video);
    return host;
}

} // namespace platform_host
