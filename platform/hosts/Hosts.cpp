// The hosts the platform can run on, by the name the game picks them with; starting the platform
// on the one picked, and the fatal message, which each host shows its own way.
#include <cstdio>
#include <string>

#include "platform/Host.h"
#include "platform/PlatformInternal.h"
#include "platform/formats/Printable.h"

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

int StartPlatform() {
    return platform_internal::StartOn(platform_host::FindHost(platform_internal::ChosenHost()));
}

void ShowFatalError(const char* message) {
    const std::string printable = formats::PrintableText(message != nullptr ? message : "", true);
    const char* text = printable.c_str();
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    platform_host::FindHost(platform_internal::ChosenHost())
        .showFatal(platform_internal::WindowTitle().c_str(), text);
}
