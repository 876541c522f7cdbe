// The game's phases, by the numbers the trace writes and a saved state holds for them.
#pragma once

#include <cstdint>

enum class GamePhase : std::int32_t {
    Title = 0, // the logo, then the title screen
    Play = 1,
    Ending = 2,
    VictoryPause = 3, // the boss is down; the frame stands still for a second
};
