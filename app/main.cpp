/*
 * Turns the command line into game options and starts the window game, either bare or inside the
 * player's shell, where it can play back a recorded run. The order of the steps matters: the run
 * is loaded before the shell options are filled, because its seed replaces the one chosen earlier
 * and the shell must be given the same seed as the game. Prepare has to succeed before the loop
 * starts.
 */
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/Version.h"
#include "app/player/PlayerShell.h"
#include "app/runs/RunPlayback.h"
#include "app/session/Game.h"
#include "shell/UserFiles.h"

int main(int argc, char** argv) {
    GameCommandLine commandLine;
    const int exitCode = ParseGameCommandLine(argc, argv, commandLine, std::cout, std::cerr);
    if (exitCode != kRunGame) {
        return exitCode;
    }
    GameRunOptions options;
    options.host = PlatformHost::Window;
    options.dataDir = commandLine.dataDir;
    // The window game takes its seed from the clock unless told; a recorded run keeps it.
    options.seed = commandLine.hasSeed
                       ? commandLine.seed
                       : static_cast<std::uint64_t>(
                             std::chrono::system_clock::now().time_since_epoch().count());
    // A negative value means the option was not given, so the default in GameRunOptions stays; 0
    // asks for a window. The scale below follows the same rule.
    if (commandLine.fullscreen >= 0) {
        options.fullscreen = commandLine.fullscreen != 0;
    }
    if (commandLine.scale >= 0) {
        options.scale = commandLine.scale;
    }

    if (commandLine.classic) {
        // Exactly the game: nothing of the player's is read or written, nothing drawn over it.
        return RunGame(options);
    }
    // Declared outside the block below because the shell options keep a pointer to its script: it
    // has to live until RunGame returns.
    RunPlayback playback;
    if (!commandLine.playPath.empty()) {
        std::string problem;
        if (!playback.Load(commandLine.playPath, problem)) {
            ShowFatalError(problem.c_str());
            return 1;
        }
        // The run's seed wins even over one given on the command line, since the recorded keys
        // only fit the game they were played in.
        options.seed = playback.Seed();
    }

    PlayerShellOptions shellOptions;
    shellOptions.configFolder = shell::ConfigFolder();
    shellOptions.dataHome = shell::DataHomeFolder();
    shellOptions.picturesFolder = shell::PicturesFolder();
    shellOptions.recordPath = commandLine.recordPath;
    shellOptions.version = VELK_VERSION;
    shellOptions.seed = options.seed;
    // True only for a seed from the command line; one taken from a run file does not set it.
    shellOptions.keepSeed = commandLine.hasSeed;
    shellOptions.scale = commandLine.scale;
    shellOptions.fullscreen = commandLine.fullscreen;
    if (!commandLine.playPath.empty()) {
        shellOptions.playback = &playback.Script();
    }
    PlayerShell playerShell(shellOptions);
    std::string problem;
    if (!playerShell.Prepare(options, problem)) {
        ShowFatalError(problem.c_str());
        return 1;
    }
    // A failed recording turns a code of 0 into 1, while any other code from the game is returned
    // unchanged.
    const int code = RunGame(options, {&playerShell});
    // The run file is finished with the loop (PlayerShell::End).
    return code == 0 && playerShell.RecordFailed() ? 1 : code;
}
