// Features run as one, in the order given: the frame loop runs its list so, and the player's shell
// is its features so. Each step asks every feature in turn by the loop's rules (FrameFeature.h):
// the first that quits ends the frame, the game's frame runs only if each lets it, and the last
// feature that gives the game's input decides.
#pragma once

#include <utility>
#include <vector>

#include "app/session/FrameFeature.h"

class FeatureList : public FrameFeature {
  public:
    // Each feature must outlive the list.
    explicit FeatureList(std::vector<FrameFeature*> features = {})
        : features_(std::move(features)) {}

    // In place of the list given (for a list made of its owner's members).
    void SetFeatures(std::vector<FrameFeature*> features) { features_ = std::move(features); }
    bool Empty() const { return features_.empty(); }

    void Started() override;
    Verdict Begin(int frame, GameSession& session) override;
    void BeforeTick(int frame, GameSession& session) override;
    bool GameInput(InputFrame& input) override;
    void AfterGame(int frame, const GameSession& session) override;
    void DrawPaused() override;
    void End() override;

  private:
    std::vector<FrameFeature*> features_;
};
