/*
 * Passes each step of a frame to the listed features in order and merges their answers into one,
 * so a list can stand wherever a single feature is expected. An empty list lets the game run and
 * gives no input.
 */
#include "app/session/FeatureList.h"

void FeatureList::Started() {
    for (FrameFeature* feature : features_) {
        feature->Started();
    }
}

FrameFeature::Verdict FeatureList::Begin(int frame, GameSession& session) {
    Verdict all;
    for (FrameFeature* feature : features_) {
        const Verdict verdict = feature->Begin(frame, session);
        if (verdict.quit) {
            return verdict;
        }
        // One false holds whatever later features answer; they are still asked, since one may
        // quit.
        all.runGame = all.runGame && verdict.runGame;
    }
    return all;
}

void FeatureList::BeforeTick(int frame, GameSession& session) {
    for (FrameFeature* feature : features_) {
        feature->BeforeTick(frame, session);
    }
}

bool FeatureList::GameInput(InputFrame& input) {
    bool given = false;
    for (FrameFeature* feature : features_) {
        // Fresh for each feature, so one that writes to it and then returns false leaves input as
        // it was.
        InputFrame theirs;
        if (feature->GameInput(theirs)) {
            input = theirs;
            given = true;
        }
    }
    return given;
}

void FeatureList::AfterGame(int frame, const GameSession& session) {
    for (FrameFeature* feature : features_) {
        feature->AfterGame(frame, session);
    }
}

void FeatureList::DrawPaused() {
    for (FrameFeature* feature : features_) {
        feature->DrawPaused();
    }
}

void FeatureList::End() {
    for (FrameFeature* feature : features_) {
        feature->End();
    }
}
