// What a frame shows, as plain values: the game's tick writes it at the point of the frame where
// the picture is taken (after the objects move, before the dead are swept and the map changes),
// and drawing the frame later reads only this. A tick that nobody will draw is given no list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Handles.h"

using DrawColor = std::uint32_t; // 0x00RRGGBB

constexpr DrawColor Rgb(int r, int g, int b) {
    return (static_cast<DrawColor>(r) << 16) | (static_cast<DrawColor>(g) << 8) |
           static_cast<DrawColor>(b);
}

struct DrawCommand {
    enum class Kind : std::uint8_t { Rect, Image, Turned, Text };
    Kind kind = Kind::Rect;
    int x = 0; // Rect: corners (x, y) and (x2, y2); Image: top-left; Turned: centre
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    DrawColor color = 0;
    bool filled = false; // Rect
    bool transparent = false;
    bool mirrored = false;
    ImageHandle image;
    double scale = 1.0;
    double angle = 0.0;
    FontHandle font;
    std::string text;
};

class DrawList {
  public:
    void Clear() { count_ = 0; }

    void Rect(int x1, int y1, int x2, int y2, DrawColor color, bool filled);
    void Image(int x, int y, ImageHandle image, bool transparent);
    void Turned(int x, int y, double scale, double angle, ImageHandle image, bool transparent,
                bool mirrored);
    void Text(int x, int y, DrawColor color, FontHandle font, const std::string& text);

    // The commands written since the last Clear, in order.
    const DrawCommand* begin() const { return commands_.data(); }
    const DrawCommand* end() const { return commands_.data() + count_; }
    std::size_t size() const { return count_; }

  private:
    DrawCommand& Next(DrawCommand::Kind kind);

    // Entries are reused from frame to frame, so a frame's drawing allocates nothing.
    std::vector<DrawCommand> commands_;
    std::size_t count_ = 0;
};

// Draws `picture` on the platform, command by command, in order.
void ShowPicture(const DrawList& picture);
