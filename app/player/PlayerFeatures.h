// The player's features around the game's frame, built together over one shared context, in
// the order the frame loop is to call them.
#pragma once

#include <vector>

#include "app/player/FeedbackFeature.h"
#include "app/player/FrameNotes.h"
#include "app/player/GhostFeature.h"
#include "app/player/Hotkeys.h"
#include "app/player/Menus.h"
#include "app/player/PauseFeature.h"
#include "app/player/PlayerContext.h"
#include "app/player/PlayerKeys.h"
#include "app/player/Practice.h"
#include "app/player/RunNotes.h"
#include "app/player/RunRecorder.h"
#include "app/player/RunRecords.h"
#include "app/player/SplitsPanel.h"

struct PlayerFeatures {
    explicit PlayerFeatures(PlayerShellOptions options);
    PlayerFeatures(const PlayerFeatures&) = delete;
    PlayerFeatures& operator=(const PlayerFeatures&) = delete;

    // Every feature, in the loop's order.
    std::vector<FrameFeature*> List();

    PlayerContext context;
    PlayerKeys keys{context};
    Hotkeys hotkeys{context};
    Menus menus{context};
    PauseFeature pause{context};
    RunRecorder recorder{context};
    RunRecords records{context, recorder};
    FeedbackFeature feedback{context};
    GhostFeature ghost{context, records};
    Practice practice{context, recorder, records, ghost};
    RunNotes runNotes{context, feedback, recorder, records};
    SplitsPanel splits{context, records};
    FrameNotes notes{context};
};
