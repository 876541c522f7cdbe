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
    for (FrameFeature* feature : features_) {
        feature->Started();
    }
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
    session_->SetSnapshots(!features_.empty()); // filled only for someone who reads it
    return true;
}

bool GameLoop::Step() {
    // PumpMessages waits for the frame's time; from there to PresentFrame is the way from a key to
    // the screen, so the frame is read, run, drawn and presented without a pause.
    if (!started_ || PumpMessages() != 0) {
        return false;
    }
    const int frame = loopFrame_++;
    bool runGame = true;
    for (FrameFeature* feature : features_) {
        const FrameFeature::Verdict verdict = feature->Begin(frame, *session_);
        if (verdict.quit) {
            return false;
        }
        runGame = runGame && verdict.runGame;
    }
    if (runGame) {
        GameFrame();
    } else {
        for (FrameFeature* feature : features_) {
            feature->DrawPaused();
        }
    }
    PresentFrame();
    return true;
}

void GameLoop::GameFrame() {
    // A frame nobody looks at is neither cleared nor drawn: the screen keeps what it last showed.
    if (options_.draw) {
        ClearScreen();
    }
    for (FrameFeature* feature : features_) {
        feature->BeforeTick(gameFrame_, *session_);
    }
    InputFrame input;
    bool given = false;
    for (FrameFeature* feature : features_) {
        InputFrame theirs;
        if (feature->GameInput(theirs)) {
            input = theirs;
            given = true;
        }
    }
    if (!given) {
        input = ReadInputFrame();
    }
    session_->Frame(input);
    for (FrameFeature* feature : features_) {
        feature->AfterGame(gameFrame_, *session_);
    }
    ++gameFrame_;
}

int GameLoop::Finish() {
    if (started_) {
        for (FrameFeature* feature : features_) {
            feature->End();
        }
        EndPlatform();
        session_.reset();       // after the platform, as the game has always been let go
        SetDataFolder(nullptr); // a later start in this process looks again
        started_ = false;
    }
    return exitCode_;
}
