// Start-up, the frame loop and shut-down, shared by the game and the replay tool.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

struct FrameSnapshot;

class FrameHooks {
  public:
    virtual ~FrameHooks() = default;
    // Before frame `frame` (0-based) starts; false ends the loop instead.
    virtual bool BeforeFrame(int frame) = 0;
    // After the scene's Update of frame `frame`, before the frame is presented: what the scene
    // looks like now. The snapshot is reused for the next frame; copy what must outlive the call.
    virtual void AfterUpdate(int frame, const FrameSnapshot& snapshot) = 0;
};

struct GameRunOptions {
    PlatformHost host = PlatformHost::Window;
    std::uint64_t seed = 0;
};

// Configures and starts the platform as the game runs it (640 x 480, archives, black clear colour,
// green transparent colour, the random seed). 0, or -1 when the platform cannot start.
int StartGamePlatform(const GameRunOptions& options);

// Returns the process exit code: 0 after a normal end, -1 when the platform cannot start,
// 1 when a data error stops the game before play.
int RunGame(const GameRunOptions& options, FrameHooks* hooks);
