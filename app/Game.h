// Start-up, the frame loop and shut-down, shared by the game and the replay tool.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

class CGameMain;
struct FrameSnapshot;
struct InputFrame;
class FrameShell;

class FrameHooks {
  public:
    virtual ~FrameHooks() = default;
    // Before frame `frame` (0-based) starts; false ends the loop instead.
    virtual bool BeforeFrame(int frame) = 0;
    // After the scene's Update of frame `frame`, before the frame is presented: what the scene
    // looks like now. The snapshot is reused for the next frame; copy what must outlive the call.
    virtual void AfterUpdate(int frame, const FrameSnapshot& snapshot) = 0;
    // What the game sees down in the frame about to run, when the hooks own the input (a
    // script); false leaves it to the devices.
    virtual bool GameInput(InputFrame& /*input*/) { return false; }
    // Just before the game's frame `frame` runs, with the game itself: the replay tool's checks
    // run other states on it here (a rewind, a twin). Whatever they do must leave the game's own
    // state as it found it.
    virtual void BeforeTick(int /*frame*/, CGameMain& /*game*/) {}
};

struct GameRunOptions {
    PlatformHost host = PlatformHost::Window;
    std::uint64_t seed = 0; // the game's random numbers
    std::string dataDir;    // the folder holding `file/`; empty to look it up (app/DataFolder.h)
    // The window as the player set it up (the replay tool and tests keep these).
    bool fullscreen = false;
    int scale = 1; // times 640 x 480; 0 as large as the desktop allows
    bool vsync = true;
    // Whether each frame is drawn. Headless runs that nobody looks at leave it off: the game
    // then keeps no picture at all.
    bool draw = true;
};

// Configures and starts the platform as the game runs it (640 x 480, archives, black clear colour,
// green transparent colour, the window icon). 0; 1 when the data folder is not
// found (the places tried are shown) or its data cannot be opened (a broken file.dat, named);
// -1 when the platform cannot start.
int StartGamePlatform(const GameRunOptions& options);

// Returns the process exit code: 0 after a normal end, -1 when the platform cannot start,
// 1 when missing data or a data error stops the game before play.
// `shell` (app/GameLoop.h) runs around each frame when given.
int RunGame(const GameRunOptions& options, FrameHooks* hooks, FrameShell* shell = nullptr);
