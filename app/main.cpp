#include <chrono>
#include <cstdint>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    GameCommandLine commandLine;
    const int exitCode = ParseGameCommandLine(argc, argv, commandLine, std::cout, std::cerr);
    if (exitCode != kRunGame) {
        return exitCode;
    }
    GameRunOptions options;
    options.host = PlatformHost::Window;
    options.dataDir = commandLine.dataDir;
    options.seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return RunGame(options, nullptr);
}
