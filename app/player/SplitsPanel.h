// The splits as the settings show them: in play a panel under the clock (the current map, or
// the route so far), and on the ending the whole route's table, each map's time against the
// best run's.
#pragma once

#include <string>
#include <vector>

#include "app/player/PlayerContext.h"
#include "app/player/RunRecords.h"
#include "app/session/FrameFeature.h"

class SplitsPanel : public FrameFeature {
  public:
    SplitsPanel(PlayerContext& context, const RunRecords& records)
        : context_(context), records_(records) {}

    void AfterGame(int frame, const GameSession& session) override;
    // The lines as the last frame drew them (none when nothing was drawn).
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    void DrawPanel();
    void DrawTable();

    PlayerContext& context_;
    const RunRecords& records_;
    std::vector<std::string> lines_;
};
