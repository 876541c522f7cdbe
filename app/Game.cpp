#include "app/Game.h"

#include "app/DataFolder.h"

#include "input/Input.h"
#include "scene/FrameSnapshot.h"
#include "scene/GameMain.h"

int StartGamePlatform(const GameRunOptions& options) {
    SetPlatformHost(options.host);
    SetWindowed(true);
    SetWindowTitle("Velkaronde");
    std::string dataProblem;
    if (!UseGameData(options.dataDir, dataProblem)) {
        ShowFatalError(dataProblem.c_str());
        return 1;
    }
    SetLogOutput(false);
    SetRunWhenInactive(true);
    SetArchiveLookup(true);
    SetArchiveExtension("dat");
    SetScreenMode(640, 480, 60);
    if (StartPlatform() == -1) {
        SetDataFolder(nullptr);
        return -1;
    }
    SetWindowIcon("file/graph/icon.png");
    SeedRandom(options.seed);
    SetDrawTarget(kBackBuffer);
    SetClearColor(0, 0, 0);
    SetTransparentColor(0, 255, 0);
    return 0;
}

int RunGame(const GameRunOptions& options, FrameHooks* hooks) {
    const int started = StartGamePlatform(options);
    if (started != 0) {
        return started;
    }

    int exitCode = 0;
    {
        CGameMain gMain;
        gMain.LoadAssets();
        if (!gMain.FatalDataError().empty()) {
            ShowFatalError(gMain.FatalDataError().c_str());
            exitCode = 1;
        } else {
            gMain.Init();
            // Filled only for hooks, so a plain game run builds none.
            FrameSnapshot snapshot;
            for (int frame = 0; PumpMessages() == 0; ++frame) {
                if (hooks != nullptr && !hooks->BeforeFrame(frame)) {
                    break;
                }
                ClearScreen();
                UpdateKeys();
                UpdateKeyTable();
                gMain.Update();
                if (hooks != nullptr) {
                    gMain.FillSnapshot(snapshot);
                    hooks->AfterUpdate(frame, snapshot);
                }
                PresentFrame();
            }
        }
        EndPlatform();
        SetDataFolder(nullptr); // a later start in this process looks again
    }
    return exitCode;
}
