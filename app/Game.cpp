/*
 * Sets up the window and the data folder, starts the platform, and runs the loop to its exit code.
 * The data folder must be set before StartPlatform.
 */
#include "app/Game.h"

#include "app/DataFolder.h"
#include "app/GameLoop.h"

int StartGamePlatform(const GameRunOptions& options) {
    SetPlatformHost(options.host);
    SetWindowed(!options.fullscreen);
    SetWindowScale(options.scale);
    SetVsync(options.vsync);
    SetWindowTitle("Velkaronde");
    std::string dataProblem;
    if (!UseGameData(options.dataDir, dataProblem)) {
        ShowFatalError(dataProblem.c_str());
        return 1;
    }
    SetScreenMode(640, 480);
    if (StartPlatform() == -1) {
        // Data that cannot be opened is the player's to mend, not a platform that cannot start.
        const std::string problem = DataProblem();
        SetDataFolder(nullptr);
        if (!problem.empty()) {
            ShowFatalError(problem.c_str());
            return 1;
        }
        return -1;
    }
    SetWindowIcon("file/graph/icon.png");
    SetClearColor(0, 0, 0);
    SetTransparentColor(0, 255, 0);
    return 0;
}

int RunGame(const GameRunOptions& options, const std::vector<FrameFeature*>& features) {
    GameLoop loop(options, features);
    const int started = loop.Start();
    if (started != 0) {
        return started;
    }
    // Step does a whole frame inside the condition, so the body is empty.
    while (loop.Step()) {
    }
    return loop.Finish();
}
