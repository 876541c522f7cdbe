#include <chrono>
#include <cstdint>

#include "app/Game.h"

int main() {
    GameRunOptions options;
    options.host = PlatformHost::Window;
    options.seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return RunGame(options, nullptr);
}
