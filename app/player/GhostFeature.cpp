/*
 * Keeps a Ghost in step with the player's run and draws it over the finished frame. Follow loads
 * or drops the ghost as the setting changes, tells it whether the run began, went on or ended, and
 * then gives it its slice of work. AfterGame reloads it after a new best time and draws it from
 * its own snapshot. RunRecords supplies the best run, the moment play begins and the maps reached
 * so far.
 */
#include "app/player/GhostFeature.h"

#include <chrono>
#include <string>

#include "app/session/GameSession.h"
#include "platform/Platform.h"
#include "shell/Splits.h"

namespace {

// How strongly the ghost is drawn over the frame.
constexpr int kGhostAlpha = 110;
constexpr Color kGhostColor = 0xC8D8FF;

} // namespace

void GhostFeature::LoadGhost() {
    ghost_.Clear();
    // Set before the early returns: it records the attempt, not success, so a missing or broken
    // run is not read from disk again every frame.
    ghostLoaded_ = true;
    const shell::Records& records = records_.Records();
    if (context_.options.configFolder.empty() || !records.hasBest || !context_.settings.ghost) {
        return;
    }
    const std::string path =
        shell::BestRunPath(shell::RecordsPath(context_.options.configFolder), records);
    if (path.empty()) {
        return;
    }
    std::string text;
    std::string problem;
    if (!ReadScriptFile(path, text, problem) ||
        !ghost_.Load(text, context_.options.version, problem)) {
        LogWarning("no ghost from the best run %s: %s", path.c_str(), problem.c_str());
    }
}

void GhostFeature::Follow(const GameSession& session) {
    if (context_.options.playback != nullptr) {
        return;
    }
    const bool wanted = context_.settings.ghost;
    // Switched off, the ghost is let go; switched on, it is read again (at the start, too).
    if (!wanted && ghostLoaded_) {
        ghost_.Clear();
        ghostLoaded_ = false;
    } else if (wanted && !ghostLoaded_) {
        LoadGhost();
    }
    if (!ghost_.Loaded()) {
        return;
    }
    const GamePhase phase = session.Snapshot().phase;
    // Tested before the phase because Start already counts this frame; a Step as well would put
    // the ghost one frame ahead.
    if (records_.Tally().JustBegan()) {
        ghost_.Start();
    } else if (phase == GamePhase::Title || phase == GamePhase::Ending) {
        ghost_.Stop();
    } else {
        ghost_.Step();
    }
    // Comes after Start or Step so the frame just asked for can be played now. Worked the other
    // way round, the ghost would be one short at drawing time and Showing would be false.
    ghost_.Work(session, std::chrono::steady_clock::now() + context_.options.ghostSlice,
                context_.options.ghostFramesPerFrame);
}

void GhostFeature::AfterGame(int /*frame*/, const GameSession& session) {
    const GamePhase phase = session.Snapshot().phase;
    // Loading clears the ghost on screen, so the new best waits until play and the victory pause
    // are both over.
    if (ghostWanted_ && !records_.Tally().InPlay() && phase != GamePhase::VictoryPause) {
        ghostWanted_ = false;
        LoadGhost();
    }
    DrawGhost(session.Snapshot());
}

void GhostFeature::DrawGhost(const FrameSnapshot& now) {
    if (!context_.settings.ghost || !ghost_.Showing() || !records_.Tally().InPlay()) {
        return;
    }
    const FrameSnapshot& ghost = ghost_.Snapshot();
    if (ghost.objects.empty()) {
        return;
    }
    // The first object is taken as the hero, which is why an empty list is turned away above.
    const ObjectSnapshot& hero = ghost.objects.front();
    const bool onField = ghost.phase == GamePhase::Play;
    if (onField && ghost.mapNumber == now.mapNumber) {
        if (hero.hp > 0 && hero.image.Valid()) {
            // The ghost's x is a place on the map, so the player's scroll is taken off, not the
            // ghost's own: at x 500 with the player scrolled by 300, it is drawn at 200.
            DrawImageFaded(ScreenPosition(hero.x - static_cast<float>(now.scrollX)),
                           ScreenPosition(hero.y), 1.0, hero.image, false, kGhostAlpha);
        }
        return;
    }
    // Elsewhere: a marker at the bottom edge, on the side the ghost is on (ahead on a map the
    // player has not reached yet, else behind).
    std::string text;
    bool ahead = true;
    if (ghost.phase == GamePhase::VictoryPause || ghost.phase == GamePhase::Ending) {
        text = "Ghost finished";
    } else if (onField) {
        // No split for the ghost's map means the player has not got there, so the ghost is ahead.
        ahead = shell::FindSplit(records_.Tally().Splits(), ghost.mapNumber) == nullptr;
        text = ahead ? "Ghost: map " + std::to_string(ghost.mapNumber) + " >"
                     : "< Ghost: map " + std::to_string(ghost.mapNumber);
    } else {
        return; // its attempt ended without the boss falling
    }
    const int width = TextWidth(context_.smallFont, text.c_str());
    const int x = ahead ? kScreenWidth - 12 - width : 12;
    DrawShade(x - 6, 450, x + width + 6, 474, 0, 170);
    DrawFormattedText(x, 452, kGhostColor, context_.smallFont, "%s", text.c_str());
}
