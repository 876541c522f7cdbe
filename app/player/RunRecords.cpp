/*
 * Follows the run through a tally and updates the best time and best segments when the boss falls.
 * Load fills the records that later runs are measured against; AfterGame advances the tally, then
 * the race, and last hands a finished run to KeepFinishedRun, which saves it.
 */
#include "app/player/RunRecords.h"

#include "app/session/GameSession.h"
#include "platform/Platform.h"

void RunRecords::Load() {
    if (context_.options.configFolder.empty()) {
        return;
    }
    shell::LoadedRecords records =
        shell::LoadRecords(shell::RecordsPath(context_.options.configFolder));
    for (const std::string& warning : records.warnings) {
        LogWarning("%s", warning.c_str());
    }
    records_ = records.records;
}

void RunRecords::AfterGame(int /*frame*/, const GameSession& session) {
    const FrameSnapshot& snapshot = session.Snapshot();
    // Read before Take, which may move the tally on to another map.
    const int mapBefore = tally_.CurrentMap();
    const bool fell = tally_.Take(snapshot);
    mapChanged_ = tally_.JustBegan() || tally_.CurrentMap() != mapBefore;
    if (tally_.JustBegan()) {
        finishedRun_ = false;
        newBest_ = false;
        // Copies, because KeepFinishedRun changes records_ at the end of the run, and the ending's
        // table would then compare the run with itself.
        compareSplits_ = records_.bestSplits;
        compareSegments_ = records_.bestSegments;
    }
    if (race_ != nullptr) {
        race_->Follow(session);
    }
    if (context_.options.playback == nullptr && fell && !recorder_.PracticeRun()) {
        KeepFinishedRun();
    }
}

void RunRecords::KeepFinishedRun() {
    finishedRun_ = true;
    newBest_ = shell::RecordFinish(records_, tally_.TimeLeft(), tally_.Maps(), tally_.Splits());
    const bool gold = shell::RecordSegments(records_, tally_.Splits());
    if ((!newBest_ && !gold) || context_.options.configFolder.empty()) {
        return;
    }
    std::string error;
    const std::string path = shell::RecordsPath(context_.options.configFolder);
    shell::Records kept;
    // The run's text goes along only for a best time; a best segment alone passes an empty one.
    // After a failed save records_ still holds the new result in memory, but the race is not told.
    if (!shell::SaveBestRecords(path, records_, newBest_ ? recorder_.RunTextSoFar() : "", &kept,
                                &error)) {
        LogWarning("cannot save the best time in %s: %s", path.c_str(), error.c_str());
        return;
    }
    // Another game may have kept a better run in the meantime.
    newBest_ = newBest_ && kept.bestTimeLeft == records_.bestTimeLeft &&
               kept.bestMaps == records_.bestMaps && kept.bestSplits == records_.bestSplits;
    records_ = kept;
    // The next run races this one (the ghost goes on to the end of this one).
    if (race_ != nullptr) {
        race_->BestRunKept(newBest_);
    }
}

void RunRecords::NewRun() {
    tally_.Reset();
    finishedRun_ = false;
    newBest_ = false;
}
