#include "app/session/GameLoop.h"

#include <string>
#include <utility>

#include "input/Input.h"
#include "scene/GameMain.h"

GameLoop::GameLoop(GameRunOptions options, std::vector<FrameFeature*> features)
    : options_(std::move(options)), features_(std::move(features)) {}

GameLoop::~GameLoop() {
    if (started_) {
        Finish();
    }
}

int GameLoop::Start() {
    const int platform = StartGamePlatform(options_);
    if (platform != 0) {
        exitCode_ = platform;
        return platform;
    }
    started_ = true;
    if (!LoadGame()) {
        Finish();
        exitCode_ = 1;
        return 1;
    }
    features_.Started();
    return 0;
}

bool GameLoop::LoadGame() {
    // A run nobody looks at reads no picture and no font: its frames are the same without them.
    std::string problem;
    std::unique_ptr<const CGameMain> game =
        LoadRules(problem, options_.draw ? AssetScope::Everything : AssetScope::RulesOnly);
    if (game == nullptr) {
        ShowFatalError(problem.c_str());
        return false;
    }
    // The game opens on the logo, which the title follows.
    session_ = std::make_unique<GameSession>(std::move(game), options_.seed);
    session_->SetDrawing(options_.draw);
    session_->SetSnapshots(!features_.Empty()); // filled only for someone who reads it
    return true;
}

bool GameLoop::Step() {
    // PumpMessages waits for the frame's time; from there to PresentFrame is the way from a key to
    // the screen, so the frame is read, run, drawn and presented without a pause.
    if (!started_ || PumpMessages() != 0) {
        return false;
    }
    const int frame = loopFrame_++;
    const FrameFeature::Verdict verdict = features_.Begin(frame, *session_);
    if (verdict.quit) {
        return false;
    }
    if (verdict.runGame) {
        GameFrame();
    } else {
        features_.DrawPaused();
    }
    PresentFrame();
    return true;
}

void GameLoop::GameFrame() {
    // A frame nobody looks at is neither cleared nor drawn: the screen keeps what it last showed.
    if (options_.draw) {
        ClearScreen();
    }
    features_.BeforeTick(gameFrame_, *session_);
    InputFrame input;
    if (!features_.GameInput(input)) {
        input = ReadInputFrame();
    }
    session_->Frame(input);
    features_.AfterGame(gameFrame_, *session_);
    ++gameFrame_;
}

int GameLoop::Finish() {
    if (started_) {
        features_.End();
        EndPlatform();
        session_.reset();       // after the platform, as the game has always been let go
        SetDataFolder(nullptr); // a later start in this process looks again
        started_ = false;
    }
    return exitCode_;
}
