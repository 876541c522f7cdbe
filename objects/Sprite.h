// The image handles of one picture: a whole image, or a sheet cut into equal cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Handles.h"

class DrawList;

class CSprite {
  public:
    CSprite(const std::string& path, const std::string& name);
    CSprite(const std::string& path, std::int32_t cellCount, std::int32_t across, std::int32_t down,
            std::int32_t cellWidth, std::int32_t cellHeight, const std::string& name);

    // Centred on (x, y); coordinates truncate toward zero. Transparency on.
    void DrawFrame(DrawList& out, std::int32_t cell, float x, float y, float angle, float scale,
                   bool mirror) const;
    // Top-left corner at (x, y), unscaled; coordinates truncate toward zero. Transparency on.
    void DrawPlain(DrawList& out, std::int32_t cell, float x, float y) const;
    // The handle of a cell, or the failed handle (-1) outside the sheet.
    ImageHandle Handle(std::int32_t cell) const;

    std::vector<ImageHandle> handles;
    std::int32_t cellCount = 0;
    std::string name;
};
