/*
 * Records a frame's drawing as commands and later replays them on the platform in the order they
 * were added. Each recording method takes a slot from Next and fills in just the fields its kind
 * uses; ShowPicture picks the platform call by kind and reads those same fields.
 */
#include "objects/DrawList.h"

#include "platform/Platform.h"

DrawCommand& DrawList::Next(DrawCommand::Kind kind) {
    // After five commands and a Clear, count_ is 0 but five entries remain: the next five calls
    // overwrite them and the sixth appends.
    if (count_ == commands_.size()) {
        commands_.emplace_back();
    }
    // A reused entry keeps its old values in fields the new kind doesn't set. The reference lasts
    // only until a later append, which may move the entries.
    DrawCommand& command = commands_[count_++];
    command.kind = kind;
    return command;
}

void DrawList::Rect(int x1, int y1, int x2, int y2, DrawColor color, bool filled) {
    DrawCommand& c = Next(DrawCommand::Kind::Rect);
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.color = color;
    c.filled = filled;
}

void DrawList::Image(int x, int y, ImageHandle image, bool transparent) {
    DrawCommand& c = Next(DrawCommand::Kind::Image);
    c.x = x;
    c.y = y;
    c.image = image;
    c.transparent = transparent;
}

void DrawList::Turned(int x, int y, double scale, double angle, ImageHandle image, bool transparent,
                      bool mirrored) {
    DrawCommand& c = Next(DrawCommand::Kind::Turned);
    c.x = x;
    c.y = y;
    c.scale = scale;
    c.angle = angle;
    c.image = image;
    c.transparent = transparent;
    c.mirrored = mirrored;
}

void DrawList::Text(int x, int y, DrawColor color, FontHandle font, const std::string& text) {
    DrawCommand& c = Next(DrawCommand::Kind::Text);
    c.x = x;
    c.y = y;
    c.color = color;
    c.font = font;
    c.text = text;
}

void ShowPicture(const DrawList& picture) {
    for (const DrawCommand& c : picture) {
        switch (c.kind) {
        case DrawCommand::Kind::Rect:
            DrawRect(c.x, c.y, c.x2, c.y2, c.color, c.filled);
            break;
        case DrawCommand::Kind::Image:
            DrawImage(c.x, c.y, c.image, c.transparent);
            break;
        case DrawCommand::Kind::Turned:
            DrawImageRotated(c.x, c.y, c.scale, c.angle, c.image, c.transparent, c.mirrored);
            break;
        case DrawCommand::Kind::Text:
            // Passed as an argument, so a percent sign in the text isn't taken as a format.
            DrawFormattedText(c.x, c.y, c.color, c.font, "%s", c.text.c_str());
            break;
        }
    }
}
