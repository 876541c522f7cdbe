// Best times and splits: the run as they count it (the tally), the records read at the start,
// and a finished run (the boss fell, no practice) kept when it makes a best time or a best
// segment, its run file beside the records.
#pragma once

#include <vector>

#include "app/player/PlayerContext.h"
#include "app/player/RunRecorder.h"
#include "app/runs/RunTally.h"
#include "app/session/FrameFeature.h"
#include "shell/Records.h"

// What races the run: told each frame once the tally has taken it, and whether a run kept
// beside the records is the new best run.
class RaceFollower {
  public:
    virtual ~RaceFollower() = default;
    virtual void Follow(const GameSession& session) = 0;
    virtual void BestRunKept(bool newBest) = 0;
};

class RunRecords : public FrameFeature, public NewRunListener {
  public:
    RunRecords(PlayerContext& context, const RunRecorder& recorder)
        : context_(context), recorder_(recorder) {}

    // Reads the records (before the start).
    void Load();
    void SetRace(RaceFollower* race) { race_ = race; }
    void AfterGame(int frame, const GameSession& session) override;
    void NewRun() override;

    const shell::Records& Records() const { return records_; }
    const RunTally& Tally() const { return tally_; }
    // A practice state put back: its tally with it.
    void SetTally(const RunTally& tally) { tally_ = tally; }
    // The map changed (or the run began) in the last frame.
    bool MapChanged() const { return mapChanged_; }
    // This run's end: the boss fell in a run that counts, and whether it made a best time.
    bool FinishedRun() const { return finishedRun_; }
    bool NewBestTime() const { return newBest_; }
    // The best run's splits and segments as they were when this run began.
    const std::vector<shell::Split>& CompareSplits() const { return compareSplits_; }
    const std::vector<shell::Split>& CompareSegments() const { return compareSegments_; }

  private:
    void KeepFinishedRun();

    PlayerContext& context_;
    const RunRecorder& recorder_;
    RaceFollower* race_ = nullptr;
    shell::Records records_;
    RunTally tally_;
    std::vector<shell::Split> compareSplits_;
    std::vector<shell::Split> compareSegments_;
    bool finishedRun_ = false;
    bool newBest_ = false;
    bool mapChanged_ = false;
};
