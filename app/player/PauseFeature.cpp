#include "app/player/PauseFeature.h"

#include <chrono>

#include "app/session/GameSession.h"
#include "platform/Platform.h"
#include "shell/KeyNames.h"

FrameFeature::Verdict PauseFeature::Begin(int /*frame*/, GameSession& session) {
    context_.gateNews = GateNews{};
    if (context_.options.playback != nullptr) {
        return PlaybackFrame();
    }
    if (context_.menuTookFrame) {
        return {};
    }
    return GateFrame(session);
}

FrameFeature::Verdict PauseFeature::PlaybackFrame() const {
    // Only Esc (or the pad's Start or Back) stops it, and so does its end.
    Verdict verdict;
    verdict.quit = context_.Pressed(shell::kKeyEscape) ||
                   (context_.PadPressed() & (kPadStart | kPadBack)) != 0 ||
                   context_.playbackFrame >= context_.options.playback->FrameCount();
    return verdict;
}

FrameFeature::Verdict PauseFeature::GateFrame(GameSession& session) {
    PlayerContext& c = context_;
    Verdict verdict;
    if (WasHidden()) {
        c.gate.PauseNow(); // the page comes back paused, its menu up
    }
    const shell::PauseGate::Frame frame = c.gate.Step(c.keys.data(), MenuPad(c.pad), c.focused);
    if (frame.quit && c.options.quitToTitle) {
        BackToTitle(session);
        return verdict;
    }
    if (frame.quit) {
        verdict.quit = true;
        return verdict;
    }
    if (frame.restart) {
        Restart(session);
        return verdict;
    }
    verdict.runGame = frame.runGame;
    c.gateNews = {true, frame.runGame, false, frame.togglePractice, frame.loadMap};
    if (!frame.runGame && !c.wasPaused) {
        Pause();
    }
    if (frame.openSettings) {
        int width = 0;
        int height = 0;
        GetWindowRoom(&width, &height);
        c.settingsMenu = std::make_unique<shell::SettingsMenu>(
            c.settings, shell::LargestWindowScale(width, height), c.options.hiddenRows);
    }
    if (frame.resumed) {
        PauseSounds(false);
        c.wasPaused = false;
        c.maskPending = true;
    }
    return verdict;
}

void PauseFeature::Pause() {
    // The game's last frame, shown under the menu: kept already when notes went over it.
    if (!context_.keptClean) {
        KeepFrame();
    }
    context_.pausedLook.clear();
    PauseSounds(true);
    context_.sounds->PauseSound();
    context_.wasPaused = true;
}

void PauseFeature::BackToTitle(GameSession& session) {
    PlayerContext& c = context_;
    // A fresh menu, told what is down now, so the Yes that quit is no press anywhere; practice
    // offers its maps on it again.
    c.gate = shell::PauseGate(c.settings.pauseOnFocusLoss);
    c.gate.SetBindings(c.settings.bindings);
    c.gateNews.backToTitle = true;
    c.gate.Watch(c.keys.data(), MenuPad(c.pad), c.focused);
    PauseSounds(false);
    c.wasPaused = false;
    c.maskPending = true;
    session.BackToTitle();
}

void PauseFeature::Restart(GameSession& session) {
    PlayerContext& c = context_;
    if (!c.options.keepSeed) {
        c.options.seed =
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
    for (NewRunListener* listener : c.newRunListeners) {
        listener->NewRun();
    }
    c.Unpause();
    // As a new start: nothing of the last run's sounds or key counts carries over.
    session.Restart(c.options.seed);
}
