#include "app/player/SplitsPanel.h"

#include <algorithm>
#include <array>

#include "app/player/PlayerDraw.h"
#include "app/session/GameSession.h"
#include "shell/Splits.h"

using namespace player_draw;

namespace {

// The panel: at most this many of the route's maps, the latest, under the clock.
constexpr int kSplitsShown = 8; // clear of the boss below
constexpr int kSplitsLineHeight = 20;

using Cells = std::array<std::string, 3>;

// One row of the splits: "Map 4", "12.34", "-1.20" ("" where the best run has no such map).
Cells SplitCells(const shell::SplitRow& row) {
    return {"Map " + std::to_string(row.map), shell::FormatSplit(row.frames),
            row.compared ? shell::FormatDelta(row.delta) : ""};
}

Color DeltaColor(const shell::SplitRow& row) {
    return !row.compared || row.delta == 0 ? kDim : row.delta < 0 ? kAhead : kBehind;
}

// The line the tests read for a row: "Map 4 12.34 -1.20", and " gold" for a best segment.
std::string SplitLine(const Cells& cells, bool gold) {
    return cells[0] + " " + cells[1] + (cells[2].empty() ? "" : " " + cells[2]) +
           (gold ? " gold" : "");
}

void Widen(std::array<int, 3>& widths, const Cells& cells, const FontHandle& font) {
    for (std::size_t c = 0; c < 3; ++c) {
        widths[c] = std::max(widths[c], TextWidth(font, cells[c].c_str()));
    }
}

// A row of the ending's table, right-aligned cells: the number, the time, the difference.
void DrawTableRow(const FontHandle& font, const std::array<int, 3>& widths, int gap, int x, int y,
                  const Cells& cell, const std::array<Color, 3>& colors) {
    int right = x + widths[0];
    for (std::size_t c = 0; c < 3; ++c) {
        DrawFormattedText(right - TextWidth(font, cell[c].c_str()), y, colors[c], font, "%s",
                          cell[c].c_str());
        right += c + 1 < 3 ? gap + widths[c + 1] : 0;
    }
}

} // namespace

void SplitsPanel::AfterGame(int /*frame*/, const GameSession& session) {
    lines_.clear();
    if (context_.settings.splits == shell::SplitsPanel::Off) {
        return;
    }
    const GamePhase phase = session.Snapshot().phase;
    const RunTally& tally = records_.Tally();
    if (tally.InPlay() || phase == GamePhase::VictoryPause) {
        DrawPanel();
    } else if (phase == GamePhase::Ending && tally.Finished()) {
        DrawTable();
    }
}

void SplitsPanel::DrawPanel() {
    const FontHandle& font = context_.smallFont;
    const RunTally& tally = records_.Tally();
    const std::vector<shell::SplitRow> rows =
        shell::CompareSplits(tally.Splits(), records_.CompareSplits(), records_.CompareSegments());
    if (rows.empty()) {
        return;
    }
    // Compact: the map the hero is on. Full: the route so far, the latest maps when it is long.
    const std::size_t current = static_cast<std::size_t>(
        std::find_if(rows.begin(), rows.end(),
                     [&tally](const shell::SplitRow& r) { return r.map == tally.CurrentMap(); }) -
        rows.begin());
    std::size_t first = current;
    std::size_t last = current + 1;
    if (context_.settings.splits == shell::SplitsPanel::Full) {
        first = rows.size() > kSplitsShown ? rows.size() - kSplitsShown : 0;
        last = rows.size();
    }
    if (current >= rows.size()) {
        return;
    }
    std::vector<Cells> cells;
    std::array<int, 3> widths{};
    for (std::size_t i = first; i < last; ++i) {
        cells.push_back(SplitCells(rows[i]));
        Widen(widths, cells.back(), font);
    }
    constexpr int kGap = 12;
    constexpr int kRight = 628;
    constexpr int kTop = 52; // under the clock
    const int width = widths[0] + kGap + widths[1] + (widths[2] > 0 ? kGap + widths[2] : 0);
    const int height = kSplitsLineHeight * static_cast<int>(cells.size());
    DrawShade(kRight - width - 10, kTop - 4, kRight + 6, kTop + height + 2, 0, 170);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const shell::SplitRow& row = rows[first + i];
        const int y = kTop + kSplitsLineHeight * static_cast<int>(i);
        const bool here = first + i == current;
        const Color color = here ? kChosen : kWhite;
        // The map being played is not done yet: a gold is a map left behind.
        const bool gold = row.gold && !here;
        const Cells& cell = cells[i];
        int x = kRight - width;
        DrawFormattedText(x, y, color, font, "%s", cell[0].c_str());
        x += widths[0] + kGap + widths[1];
        DrawFormattedText(x - TextWidth(font, cell[1].c_str()), y, gold ? kGold : color, font, "%s",
                          cell[1].c_str());
        if (!cell[2].empty()) {
            DrawFormattedText(kRight - TextWidth(font, cell[2].c_str()), y, DeltaColor(row), font,
                              "%s", cell[2].c_str());
        }
        lines_.push_back(SplitLine(cell, gold));
    }
}

void SplitsPanel::DrawTable() {
    // The whole route on the ending, right of the hero and above the best time, in two columns
    // when it is long; each under a heading, so the rows carry only the map's number.
    const FontHandle& font = context_.smallFont;
    const std::vector<shell::SplitRow> rows = shell::CompareSplits(
        records_.Tally().Splits(), records_.CompareSplits(), records_.CompareSegments());
    if (rows.empty()) {
        return;
    }
    constexpr int kPerColumn = 8;
    constexpr int kGap = 10;
    constexpr int kTop = 192;
    constexpr int kLineHeight = 19;
    const Cells heading{"Map", "Time", "+/-"};
    std::array<int, 3> widths{};
    Widen(widths, heading, font);
    std::vector<Cells> cells;
    for (const shell::SplitRow& row : rows) {
        Cells cell = SplitCells(row);
        lines_.push_back(SplitLine(cell, row.gold));
        cell[0] = std::to_string(row.map);
        cells.push_back(cell);
        Widen(widths, cell, font);
    }
    const int columns = rows.size() > kPerColumn ? 2 : 1;
    const int perColumn = (static_cast<int>(rows.size()) + columns - 1) / columns;
    const int columnWidth = widths[0] + kGap + widths[1] + kGap + widths[2];
    const int width = columns * columnWidth + (columns - 1) * 2 * kGap;
    const int left = kScreenWidth - 24 - width;
    Panel(left - 10, kTop - 4, left + width + 10, kTop + kLineHeight * (perColumn + 1) + 2);
    for (int column = 0; column < columns; ++column) {
        DrawTableRow(font, widths, kGap, left + column * (columnWidth + 2 * kGap), kTop, heading,
                     {kDim, kDim, kDim});
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int column = static_cast<int>(i) / perColumn;
        DrawTableRow(font, widths, kGap, left + column * (columnWidth + 2 * kGap),
                     kTop + kLineHeight * (1 + static_cast<int>(i) % perColumn), cells[i],
                     {kWhite, rows[i].gold ? kGold : kWhite, DeltaColor(rows[i])});
    }
}
