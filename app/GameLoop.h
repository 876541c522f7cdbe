// The game's frame loop, one frame a call, so that a host that owns the loop (a browser calls us
// once per display frame) can drive it as well as a plain `while`.
#pragma once

#include <cstdint>
#include <memory>

#include "app/Game.h"
#include "input/Input.h"
#include "scene/FrameSnapshot.h"

class CGameMain;

// What runs around the game's frame for a player: pause, overlays, settings. The replay tool and
// the tests run without one, and then a frame is exactly the game's own.
class FrameShell {
  public:
    virtual ~FrameShell() = default;
    struct Verdict {
        bool runGame = true; // false: the game's frame does not run at all (paused)
        bool quit = false;   // the player asked to quit
        // A fresh run from the title: the game starts anew, as at a start of the game, with the
        // random numbers of `seed`, before this frame runs.
        bool restart = false;
        std::uint64_t seed = 0;
        bool toTitle = false; // the player left the run: the game goes back to its title first
    };
    // Once the game has loaded, before the first frame.
    virtual void Started() {}
    // Before anything of the frame is drawn.
    virtual Verdict Begin() = 0;
    // In a frame the game runs, before its input is taken: the shell may save the game's state
    // or put another in its place here (practice), and run states of its own on the game's rules
    // (the ghost).
    virtual void BeforeTick(CGameMain& /*game*/) {}
    // In a frame the game runs, in place of the devices: what the game is to see down.
    virtual InputFrame GameInput() = 0;
    // After the game's frame is drawn, before it is presented: what goes over it. The snapshot
    // is this frame's, filled for the shell every frame.
    virtual void AfterGame(const FrameSnapshot& snapshot, const CGameMain& game) = 0;
    // A frame the game does not run: what is shown instead (the last game frame, a menu).
    virtual void DrawPaused() = 0;
    // After the loop, before the platform ends.
    virtual void End() {}
};

class GameLoop {
  public:
    // `hooks` and `shell` may be null; both must outlive the loop.
    GameLoop(GameRunOptions options, FrameHooks* hooks, FrameShell* shell = nullptr);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Starts the platform and loads the data: 0 to go on with Step, else the exit code (the
    // problem has been shown; nothing is left running).
    int Start();
    // One frame; false once the game is over (the window closes, a hook or the player ends it).
    bool Step();
    // Ends the platform; the exit code of the run. Safe to call once after Start, whatever
    // Start and Step returned.
    int Finish();

    // Frames the game itself has run (a paused frame is not one).
    int GameFrames() const { return gameFrame_; }

  private:
    // Loads and starts a new scene; false (the problem shown) when the data cannot be loaded.
    bool LoadGame();

    GameRunOptions options_;
    FrameHooks* hooks_;
    FrameShell* shell_;
    std::unique_ptr<CGameMain> game_;
    FrameSnapshot snapshot_; // filled only for hooks and the shell
    bool started_ = false;
    int loopFrame_ = 0;
    int gameFrame_ = 0;
    int exitCode_ = 0;
};
