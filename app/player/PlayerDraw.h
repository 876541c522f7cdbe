// The panels and lines the player's features draw over the game's frame, in its colours.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Handles.h"
#include "platform/Platform.h"

namespace player_draw {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kChosen = 0xFFD040; // the cursor's line
constexpr Color kDim = 0xB0A8A0;
constexpr Color kPanel = 0x200808; // the status bar's dark red, darker
constexpr Color kFrame = 0x801818;
constexpr Color kAhead = 0x70E070;  // a split faster than the best run's
constexpr Color kBehind = 0xFF7060; // slower
constexpr Color kGold = 0xFFC000;   // fewer frames on the map than any finished run before

void Panel(int x1, int y1, int x2, int y2);
void Centred(const FontHandle& font, int y, Color color, const std::string& text);
// Lines on a panel of their own, each centred on `centreX`.
void BestNotes(const FontHandle& font, int centreX, int top,
               const std::vector<std::pair<std::string, Color>>& lines);
// `text` wrapped within `maxWidth` in the small font, each line centred, shaded when asked.
void Wrapped(const FontHandle& smallFont, int top, int maxWidth, Color color,
             const std::string& text, bool shaded = false);

} // namespace player_draw
