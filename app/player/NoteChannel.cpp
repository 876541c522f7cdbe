/*
 * Holds a single note and its remaining frames, and draws it wrapped and centred on a shade. A
 * frame should go through either Tick or Draw, since both count it down.
 */
#include "app/player/NoteChannel.h"

#include <algorithm>

#include "platform/Platform.h"
#include "shell/TextWrap.h"

namespace {
constexpr int kLineHeight = 22;
} // namespace

void NoteChannel::Note(const std::string& text) {
    note_ = text;
    // A new note replaces the old one and gets the full time.
    frames_ = kFrames;
}

void NoteChannel::Tick() {
    if (frames_ > 0) {
        --frames_;
    }
}

std::vector<std::string> NoteChannel::Lines(const FontHandle& font) const {
    // Leaves room for the shade's 10 pixels on each side: 460 - 20 = 440.
    return shell::WrapText(note_, kRight - kLeft - 20,
                           [&font](const std::string& t) { return TextWidth(font, t.c_str()); });
}

void NoteChannel::Draw(const FontHandle& font, bool overlays) {
    if (frames_ <= 0) {
        return;
    }
    // Counted before the overlays are checked, so a hidden note still expires.
    --frames_;
    if (!overlays) {
        return;
    }
    // In the band between the life gauge and the clock, a line at a time.
    const std::vector<std::string> lines = Lines(font);
    int widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, TextWidth(font, line.c_str()));
    }
    const int centre = (kLeft + kRight) / 2;
    const int height = kLineHeight * static_cast<int>(lines.size());
    // Rounding up on the right covers odd widths: 101 pixels about centre 300 shade 240 to 361.
    DrawShade(centre - widest / 2 - 10, 4, centre + (widest + 1) / 2 + 10, 10 + height, 0, 170);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int width = TextWidth(font, lines[i].c_str());
        DrawFormattedText(centre - width / 2, 7 + kLineHeight * static_cast<int>(i), 0xFFFFFF, font,
                          "%s", lines[i].c_str());
    }
}
