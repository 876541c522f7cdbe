// The best run's ghost: read from the run the records name, played along with this run (its
// work a slice of each frame), and drawn faded over the hero's map or as a marker at the
// bottom edge when it is elsewhere.
#pragma once

#include "app/player/Ghost.h"
#include "app/player/PlayerContext.h"
#include "app/player/RunRecords.h"
#include "app/session/FrameFeature.h"

class GhostFeature : public FrameFeature, public NewRunListener, public RaceFollower {
  public:
    GhostFeature(PlayerContext& context, const RunRecords& records)
        : context_(context), records_(records) {}

    void Follow(const GameSession& session) override;
    void BestRunKept(bool newBest) override { ghostWanted_ = newBest; }
    void AfterGame(int frame, const GameSession& session) override;
    void NewRun() override { ghost_.Stop(); }

    const Ghost& CurrentGhost() const { return ghost_; }
    Ghost::Position Save() const { return ghost_.Save(); }
    void Restore(const Ghost::Position& position) { ghost_.Restore(position); }

  private:
    // The ghost from the best run the records name (none when there is none or it is broken).
    void LoadGhost();
    void DrawGhost(const FrameSnapshot& now);

    PlayerContext& context_;
    const RunRecords& records_;
    Ghost ghost_;
    bool ghostLoaded_ = false; // LoadGhost ran since the ghost was last switched off
    bool ghostWanted_ = false; // a new best time: the ghost is loaded again once its run is over
};
