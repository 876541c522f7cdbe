#include "app/session/Game.h"

#include "app/DataFolder.h"
#include "app/session/GameLoop.h"

namespace {

// After a start that failed: 1 when the data or a missing display was the cause (shown), else -1.
int StartFailed() {
    // Data that cannot be opened is the player's to mend, not a platform that cannot start; so is
    // a game started where no display is (it would otherwise run unseen until killed).
    const std::string problem = DataProblem();
    const std::string display = DisplayProblem();
    SetDataFolder(nullptr);
    if (!problem.empty() || !display.empty()) {
        ShowFatalError(!problem.empty() ? problem.c_str() : display.c_str());
        return 1;
    }
    return -1;
}

// Hands the data folder to the platform; false (shown) when there is none.
bool FindGameData(const std::string& dataDir) {
    std::string dataProblem;
    if (!UseGameData(dataDir, dataProblem)) {
        ShowFatalError(dataProblem.c_str());
        return false;
    }
    return true;
}

} // namespace

int StartGamePlatform(const GameRunOptions& options) {
    SetPlatformHost(options.host);
    SetWindowed(!options.fullscreen);
    SetWindowScale(options.scale);
    SetVsync(options.vsync);
    SetWindowTitle("Velkaronde");
    if (!FindGameData(options.dataDir)) {
        return 1;
    }
    SetScreenMode(640, 480);
    if (StartPlatform() == -1) {
        return StartFailed();
    }
    SetWindowIcon("file/graph/icon.png");
    SetClearColor(0, 0, 0);
    SetTransparentColor(0, 255, 0);
    return 0;
}

int StartGameData(const std::string& dataDir) {
    // A fatal problem goes to standard error alone, as on the offscreen host.
    SetPlatformHost(PlatformHost::Offscreen);
    SetWindowTitle("Velkaronde");
    if (!FindGameData(dataDir)) {
        return 1;
    }
    return StartDataFiles() == 0 ? 0 : StartFailed();
}

int RunGame(const GameRunOptions& options, const std::vector<FrameFeature*>& features) {
    GameLoop loop(options, features);
    const int started = loop.Start();
    if (started != 0) {
        return started;
    }
    while (loop.Step()) {
    }
    return loop.Finish();
}
