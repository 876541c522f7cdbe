// The game's frame loop, one frame a call, so that a host that owns the loop (a browser calls us
// once per display frame) can drive it as well as a plain `while`.
#pragma once

#include <memory>
#include <vector>

#include "app/session/FeatureList.h"
#include "app/session/Game.h"
#include "app/session/GameSession.h"

class GameLoop {
  public:
    // The `features` run around each frame, in the order given; each must outlive the loop.
    explicit GameLoop(GameRunOptions options, std::vector<FrameFeature*> features = {});
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Starts the platform and loads the data: 0 to go on with Step, else the exit code (the
    // problem has been shown; nothing is left running).
    int Start();
    // One frame; false once the game is over (the window closes, a feature ends it).
    bool Step();
    // Ends the platform; the exit code of the run. Safe to call once after Start, whatever
    // Start and Step returned.
    int Finish();

    // Frames the game itself has run (a paused frame is not one).
    int GameFrames() const { return gameFrame_; }

  private:
    // Loads the data and starts a session; false (the problem shown) when the data cannot be
    // loaded.
    bool LoadGame();
    // The game's frame, with what the features do around it.
    void GameFrame();

    GameRunOptions options_;
    FeatureList features_;
    std::unique_ptr<GameSession> session_;
    bool started_ = false;
    int loopFrame_ = 0;
    int gameFrame_ = 0;
    int exitCode_ = 0;
};
