/*
 * Draws short text notes on the title and the ending while the overlays are on. It holds no state
 * of its own: each frame it takes the phase from the session's snapshot, the best time and the
 * tally from RunRecords, and the practice flag from the recorder. Those features therefore have to
 * handle the frame first for the notes to match it.
 */
#include "app/player/RunNotes.h"

#include <string>

#include "app/player/PlayerDraw.h"
#include "app/session/GameSession.h"
#include "shell/Splits.h"

using namespace player_draw;

namespace {

std::string BestLine(const shell::Records& records) {
    return "Best: " + shell::FormatTimeLeft(records.bestTimeLeft) + " left, " +
           std::to_string(records.bestMaps) + (records.bestMaps == 1 ? " map" : " maps");
}

} // namespace

void RunNotes::AfterGame(int /*frame*/, const GameSession& session) {
    if (!context_.settings.overlays) {
        return;
    }
    const GamePhase phase = session.Snapshot().phase;
    const shell::Records& records = records_.Records();
    const RunTally& tally = records_.Tally();
    // Beside the hero the title and the ending show on the left, on a panel of their own.
    if (phase == GamePhase::Title && !session.ShowingLogo()) {
        feedback_.Current().DrawTitle(context_.settings);
        if (records.hasBest) {
            BestNotes(context_.font, 400, 384, {{BestLine(records), kWhite}});
        }
    }
    const std::string thisRun = "This run: " + shell::FormatTimeLeft(tally.TimeLeft()) + " left";
    // RunRecords skips KeepFinishedRun for a practice run, so its end is read from the tally
    // instead.
    if (phase == GamePhase::Ending && recorder_.PracticeRun() && tally.Finished()) {
        BestNotes(context_.font, 400, 380, {{thisRun, kWhite}, {"Practice: no best time", kDim}});
    }
    if (phase == GamePhase::Ending && records_.FinishedRun()) {
        const bool best = records_.NewBestTime();
        BestNotes(context_.font, 400, 380,
                  {{thisRun, kWhite},
                   {best ? "A new best time!" : BestLine(records), best ? kChosen : kWhite}});
    }
}
