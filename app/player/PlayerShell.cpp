#include "app/player/PlayerShell.h"

#include <utility>

PlayerShell::PlayerShell(PlayerShellOptions options)
    : f_(std::move(options)), features_(f_.List()) {}

PlayerShell::~PlayerShell() {
    End();
}

bool PlayerShell::Prepare(GameRunOptions& run, std::string& problem) {
    f_.context.LoadSettings(run);
    f_.records.Load();
    if (f_.context.options.playback != nullptr) {
        return true; // a playback records nothing
    }
    return f_.recorder.StartRunFile(problem);
}

void PlayerShell::Started() {
    for (FrameFeature* feature : features_) {
        feature->Started();
    }
}

FrameFeature::Verdict PlayerShell::Begin(int frame, GameSession& session) {
    Verdict all;
    for (FrameFeature* feature : features_) {
        const Verdict verdict = feature->Begin(frame, session);
        if (verdict.quit) {
            return verdict;
        }
        all.runGame = all.runGame && verdict.runGame;
    }
    return all;
}

void PlayerShell::BeforeTick(int frame, GameSession& session) {
    for (FrameFeature* feature : features_) {
        feature->BeforeTick(frame, session);
    }
}

bool PlayerShell::GameInput(InputFrame& input) {
    bool given = false;
    for (FrameFeature* feature : features_) {
        InputFrame theirs;
        if (feature->GameInput(theirs)) {
            input = theirs;
            given = true;
        }
    }
    return given;
}

void PlayerShell::AfterGame(int frame, const GameSession& session) {
    for (FrameFeature* feature : features_) {
        feature->AfterGame(frame, session);
    }
}

void PlayerShell::DrawPaused() {
    for (FrameFeature* feature : features_) {
        feature->DrawPaused();
    }
}

void PlayerShell::End() {
    for (FrameFeature* feature : features_) {
        feature->End();
    }
}
