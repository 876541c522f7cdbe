// The page's start-up (the web build's `velkaronde`): the game's loop inside the player's shell,
// started here and then called by the browser, frame by frame (RunFrames), for as long as the page
// is open. The settings and best times live in the config folder, which the page keeps in the
// browser's IndexedDB between visits (platform/web/shell.html mounts it before this runs); runs
// and screenshots are not kept on the page.
#include <chrono>
#include <cstdint>
#include <string>

#include "app/Version.h"
#include "app/player/PlayerShell.h"
#include "app/session/GameLoop.h"
#include "shell/UserFiles.h"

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

    // These outlive main: the browser goes on calling Step after main has returned.
    PlayerShellOptions shellOptions;
    shellOptions.configFolder = shell::ConfigFolder();
    shellOptions.version = VELK_VERSION;
    shellOptions.seed = options.seed;
    // A page is never closed from inside, and the page itself sizes and paces the picture.
    shellOptions.quitToTitle = true;
    shellOptions.hiddenRows = {shell::SettingsMenu::Row::Scale, shell::SettingsMenu::Row::Vsync};
    static PlayerShell playerShell(shellOptions);
    std::string problem;
    if (!playerShell.Prepare(options, problem)) {
        ShowFatalError(problem.c_str());
        return 1;
    }
    static GameLoop loop(options, {&playerShell});
    const int started = loop.Start();
    if (started != 0) {
        return started;
    }
    gLoop = &loop;
    RunFrames(&Step, nullptr);
    return 0;
}
