/*
 * Measures text before drawing it, so that lines can be centred and panels sized to fit. Nothing
 * is kept between calls: whatever is drawn later lies over what came before, so each backing goes
 * down ahead of its text.
 */
#include "app/player/PlayerDraw.h"

#include <algorithm>

#include "shell/TextWrap.h"

namespace player_draw {

void Panel(int x1, int y1, int x2, int y2) {
    // Drawn first and 2 pixels larger on each side, so a border shows round the panel.
    DrawRect(x1 - 2, y1 - 2, x2 + 2, y2 + 2, kFrame, true);
    DrawShade(x1, y1, x2, y2, kPanel, 235);
}

void Centred(const FontHandle& font, int y, Color color, const std::string& text) {
    const int width = TextWidth(font, text.c_str());
    DrawFormattedText((kScreenWidth - width) / 2, y, color, font, "%s", text.c_str());
}

void BestNotes(const FontHandle& font, int centreX, int top,
               const std::vector<std::pair<std::string, Color>>& lines) {
    constexpr int kLineHeight = 28;
    int widest = 0;
    for (const auto& line : lines) {
        widest = std::max(widest, TextWidth(font, line.first.c_str()));
    }
    const int height = kLineHeight * static_cast<int>(lines.size());
    // With a widest line of 200 centred on 320 the panel runs from x 208 to 432; no lines at all
    // still leave a small empty one.
    Panel(centreX - widest / 2 - 12, top - 4, centreX + widest / 2 + 12, top + height);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int width = TextWidth(font, lines[i].first.c_str());
        DrawFormattedText(centreX - width / 2, top + kLineHeight * static_cast<int>(i),
                          lines[i].second, font, "%s", lines[i].first.c_str());
    }
}

void Wrapped(const FontHandle& smallFont, int top, int maxWidth, Color color,
             const std::string& text, bool shaded) {
    const std::vector<std::string> lines =
        shell::WrapText(text, maxWidth, [&smallFont](const std::string& t) {
            return TextWidth(smallFont, t.c_str());
        });
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int width = TextWidth(smallFont, lines[i].c_str());
        if (shaded) {
            const int x = (kScreenWidth - width) / 2;
            const int y = top + 20 * static_cast<int>(i);
            // Lines step by 20 but the shade is 24 high, so neighbouring shades overlap by 4.
            DrawShade(x - 8, y - 2, x + width + 8, y + 22, 0, 200);
        }
        DrawFormattedText((kScreenWidth - width) / 2, top + 20 * static_cast<int>(i), color,
                          smallFont, "%s", lines[i].c_str());
    }
}

} // namespace player_draw
