// The title's and the ending's notes, when the overlays are on: the best time on the title, and
// on the ending this run's time against it (or that a practice run makes none).
#pragma once

#include "app/player/FeedbackFeature.h"
#include "app/player/PlayerContext.h"
#include "app/player/RunRecorder.h"
#include "app/player/RunRecords.h"
#include "app/session/FrameFeature.h"

class RunNotes : public FrameFeature {
  public:
    RunNotes(PlayerContext& context, FeedbackFeature& feedback, const RunRecorder& recorder,
             const RunRecords& records)
        : context_(context), feedback_(feedback), recorder_(recorder), records_(records) {}

    void AfterGame(int frame, const GameSession& session) override;

  private:
    PlayerContext& context_;
    FeedbackFeature& feedback_;
    const RunRecorder& recorder_;
    const RunRecords& records_;
};
