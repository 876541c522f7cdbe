#include "app/GameLoop.h"

#include <utility>

#include "input/Input.h"
#include "scene/GameMain.h"

GameLoop::GameLoop(GameRunOptions options, FrameHooks* hooks, FrameShell* shell)
    : options_(std::move(options)), hooks_(hooks), shell_(shell) {}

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
    if (shell_ != nullptr) {
        shell_->Started();
    }
    return 0;
}

bool GameLoop::LoadGame() {
    game_ = std::make_unique<CGameMain>();
    game_->SetDrawing(options_.draw);
    game_->LoadAssets(options_.seed);
    if (!game_->FatalDataError().empty()) {
        ShowFatalError(game_->FatalDataError().c_str());
        return false;
    }
    return true;
}

bool GameLoop::Step() {
    // PumpMessages waits for the frame's time; from there to PresentFrame is the way from a key to
    // the screen, so the frame is read, run, drawn and presented without a pause.
    if (!started_ || PumpMessages() != 0) {
        return false;
    }
    if (hooks_ != nullptr && !hooks_->BeforeFrame(loopFrame_)) {
        return false;
    }
    ++loopFrame_;
    FrameShell::Verdict verdict;
    if (shell_ != nullptr) {
        verdict = shell_->Begin();
        if (verdict.quit) {
            return false;
        }
        if (verdict.restart) {
            // As a new start: nothing of the last run's sounds or key counts carries over.
            game_->Restart(verdict.seed);
        }
    }
    if (verdict.toTitle) {
        game_->BackToTitle();
    }
    if (verdict.runGame) {
        ClearScreen();
        InputFrame input;
        if (shell_ != nullptr) {
            shell_->BeforeTick(*game_);
            input = shell_->GameInput();
        } else if (hooks_ == nullptr || !hooks_->GameInput(input)) {
            input = ReadInputFrame();
        }
        if (hooks_ != nullptr) {
            hooks_->BeforeTick(gameFrame_, *game_);
        }
        game_->Tick(input);
        game_->PassEvents();
        if (options_.draw) {
            game_->Draw();
        }
        if (hooks_ != nullptr || shell_ != nullptr) {
            game_->FillSnapshot(snapshot_);
        }
        if (hooks_ != nullptr) {
            hooks_->AfterUpdate(gameFrame_, snapshot_);
        }
        ++gameFrame_;
        if (shell_ != nullptr) {
            shell_->AfterGame(snapshot_, *game_);
        }
    } else {
        shell_->DrawPaused();
    }
    PresentFrame();
    return true;
}

int GameLoop::Finish() {
    if (started_) {
        if (shell_ != nullptr) {
            shell_->End();
        }
        EndPlatform();
        game_.reset();          // after the platform, as the scene has always been let go
        SetDataFolder(nullptr); // a later start in this process looks again
        started_ = false;
    }
    return exitCode_;
}
