// The page's start-up (the web build's `velkaronde`): the game's loop, started here and then
// called by the browser, frame by frame (RunFrames), for as long as the page is open.
#include <chrono>
#include <cstdint>

#include "app/GameLoop.h"

namespace {

GameLoop* gLoop = nullptr;

bool Step(void*) {
    if (gLoop->Step()) {
        return true;
    }
    gLoop->Finish();
    return false;
}

} // namespace

int main() {
    GameRunOptions options;
    options.host = PlatformHost::Web;
    options.seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Outlives main: the browser goes on calling Step after main has returned.
    static GameLoop loop(options, nullptr);
    const int started = loop.Start();
    if (started != 0) {
        return started;
    }
    gLoop = &loop;
    RunFrames(&Step, nullptr);
    return 0;
}
