// What runs around the game's frame: the player's shell (pause, menus, practice, the ghost), the
// replay tool's script, trace and checks, the tests' and benchmarks' drivers. The frame loop
// (app/session/GameLoop.h) calls each feature it was given, in the order given, at each step of a
// frame; without any, a frame is exactly the game's own, its input read from the devices.
//
// A feature sees the session (app/session/GameSession.h): the rules as a const game, the frame's
// snapshot and events. It changes the running game only by the session's commands.
#pragma once

#include "input/Input.h"

class GameSession;

class FrameFeature {
  public:
    struct Verdict {
        bool runGame = true; // false: the game's frame does not run at all (paused)
        bool quit = false;   // the loop ends here (the player quit, a tool's run is over)
    };
    // The verdict of a feature that only says whether the loop goes on.
    static Verdict GoOn(bool goOn) { return {true, !goOn}; }

    virtual ~FrameFeature() = default;

    // Once the game has loaded, before the first frame.
    virtual void Started() {}
    // Before anything of loop frame `frame` (from 0) is drawn. The first feature that quits ends
    // the loop, and those after it are not asked; the game's frame runs only if every feature lets
    // it. A feature may restart the session or take it back to the title here.
    virtual Verdict Begin(int /*frame*/, GameSession& /*session*/) { return {}; }
    // In a frame the game runs, before its input is taken: a feature may put another state in
    // the session's place (practice) or run states of its own on the rules (a rewind, a twin).
    // `frame` counts the game's frames from 0.
    virtual void BeforeTick(int /*frame*/, GameSession& /*session*/) {}
    // What the game sees down in this frame; false leaves it to the others. The last feature that
    // gives one decides (a player's shell over a tool's script); with none, the devices do.
    virtual bool GameInput(InputFrame& /*input*/) { return false; }
    // After the game's frame `frame` has run and been drawn, before it is presented: its snapshot
    // and events are the session's. The snapshot is reused for the next frame; copy what must
    // outlive the call.
    virtual void AfterGame(int /*frame*/, const GameSession& /*session*/) {}
    // A frame the game does not run: what is shown instead (the last game frame, a menu).
    virtual void DrawPaused() {}
    // After the loop, before the platform ends.
    virtual void End() {}
};
