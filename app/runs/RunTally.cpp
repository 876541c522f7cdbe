#include "app/runs/RunTally.h"

bool RunTally::Take(const FrameSnapshot& snapshot) {
    const GamePhase phase = snapshot.phase;
    bool fell = false;
    if (phase == GamePhase::Play && lastPhase_ != GamePhase::Play &&
        lastPhase_ != GamePhase::VictoryPause) {
        *this = RunTally(); // a new run from the title
        justBegan_ = true;
    } else {
        justBegan_ = false;
    }
    if (phase == GamePhase::Play) {
        if (snapshot.mapNumber != lastMap_) {
            lastMap_ = snapshot.mapNumber;
            // A map walked into again is the same map of the route: the count stays within the
            // world's 25, as the records file holds it.
            current_ = 0;
            while (current_ < splits_.size() && splits_[current_].map != lastMap_) {
                ++current_;
            }
            if (current_ == splits_.size()) {
                splits_.push_back({lastMap_, 0});
            }
        }
        ++splits_[current_].frames;
        timeLeft_ = snapshot.timeCount > 0 ? snapshot.timeCount : 0;
    }
    if (phase == GamePhase::VictoryPause && lastPhase_ == GamePhase::Play) {
        finished_ = true;
        timeLeft_ = snapshot.timeCount > 0 ? snapshot.timeCount : 0;
        fell = true;
    }
    lastPhase_ = phase;
    return fell;
}
