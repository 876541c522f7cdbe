// The hosts the platform can run on, by the name the game picks them with.
#include "platform/Host.h"

namespace platform_host {

namespace {

void NoBox(const char*, const char*) {}

// The first entry is the fallback for a value outside the table. The WebAssembly build has the
// web host where the desktop build has the window host.
const HostKind kHosts[] = {
#if defined(__EMSCRIPTEN__)
    {PlatformHost::Web, "web", MakeWebHost, ShowWebFatal},
#else
    {PlatformHost::Window, "window", MakeWindowHost, ShowWindowFatal},
#endif
    {PlatformHost::Offscreen, "offscreen", MakeOffscreenHost, NoBox},
};

} // namespace

const HostKind& FindHost(PlatformHost id) {
    for (const HostKind& kind : kHosts) {
        if (kind.id == id) {
            return kind;
        }
    }
    return kHosts[0];
}

} // namespace platform_host
