/*
 * Wires the features into the loop and readies them before the start.
 */
#include "app/player/PlayerShell.h"

#include <utility>

PlayerShell::PlayerShell(PlayerShellOptions options) : f_(std::move(options)) {
    SetFeatures(f_.List());
}

PlayerShell::~PlayerShell() {
    // Called here while f_ still exists: members go before the base class.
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
