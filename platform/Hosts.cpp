// The hosts the platform can run on, by the name the game picks them with.
#include "platform/Host.h"

namespace platform_host {

namespace {

void NoBox(const char*, const char*) {}

// The first entry is the fallback for a value outside the table.
const HostKind kHosts[] = {
    {PlatformHost::Window, "window", MakeWindowHost, ShowWindowFatal},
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
