// Start-up, the frame loop and shut-down, shared by the game and the replay tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

class FrameFeature;

struct GameRunOptions {
    PlatformHost host = PlatformHost::Window;
    std::uint64_t seed = 0; // the game's random numbers
    std::string dataDir;    // the folder holding `file/`; empty to look it up (app/DataFolder.h)
    // The window as the player set it up (the replay tool and tests keep these).
    bool fullscreen = false;
    int scale = 1; // times 640 x 480; 0 as large as the desktop allows
    bool vsync = true;
    // Whether each frame is drawn. Headless runs that nobody looks at leave it off: the game
    // then reads no picture or font, keeps no picture and neither clears nor draws the screen.
    bool draw = true;
};

// Configures and starts the platform as the game runs it (640 x 480, archives, black clear colour,
// green transparent colour, the window icon). 0; 1 when the data folder is not
// found (the places tried are shown) or its data cannot be opened (a broken file.dat, named);
// -1 when the platform cannot start.
int StartGamePlatform(const GameRunOptions& options);

// Finds the data folder as StartGamePlatform does and opens its files alone, with no host: what
// a tool that plays the rules and shows nothing needs (the judge of runs). 0; 1 when the data
// folder is not found or its data cannot be opened (shown as StartGamePlatform shows it); -1 when
// the files cannot start for another reason. Ended by EndDataFiles.
int StartGameData(const std::string& dataDir);

// Returns the process exit code: 0 after a normal end, -1 when the platform cannot start,
// 1 when missing data or a data error stops the game before play. The `features`
// (app/session/FrameFeature.h) run around each frame, in the order given.
int RunGame(const GameRunOptions& options, const std::vector<FrameFeature*>& features = {});
