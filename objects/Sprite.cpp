/*
 * Loads a picture, whole or cut into cells, into a list of image handles, and adds draw requests
 * to a DrawList. Both draw methods turn float positions into screen positions and look up the cell
 * through Handle.
 */
#include "objects/Sprite.h"

#include "objects/Arithmetic.h"
#include "objects/DrawList.h"
#include "platform/Platform.h"

CSprite::CSprite(const std::string& path, const std::string& spriteName) : handles(1) {
    SetAsyncLoading(true);
    handles[0] = LoadImageFile(path.c_str());
    SetAsyncLoading(false);
    cellCount = 1;
    name = spriteName;
}

CSprite::CSprite(const std::string& path, std::int32_t cells, std::int32_t across,
                 std::int32_t down, std::int32_t cellWidth, std::int32_t cellHeight,
                 const std::string& spriteName)
    : handles(cells > 0 ? static_cast<std::size_t>(cells) : 0) {
    SetAsyncLoading(true);
    // With the path "none" nothing is loaded, and the handles keep their default value.
    if (path != "none" && !handles.empty()) {
        LoadImageCells(path.c_str(), cells, across, down, cellWidth, cellHeight, handles.data());
    }
    SetAsyncLoading(false);
    name = spriteName;
    // Stored as given, even when zero or negative, while the handle list is then empty.
    cellCount = cells;
}

ImageHandle CSprite::Handle(std::int32_t cell) const {
    // Checked against the list's size, not cellCount: with 4 cells, 0 to 3 are found, and -1 or 4
    // gives a default handle.
    if (cell < 0 || static_cast<std::size_t>(cell) >= handles.size()) {
        return ImageHandle();
    }
    return handles[static_cast<std::size_t>(cell)];
}

void CSprite::DrawFrame(DrawList& out, std::int32_t cell, float x, float y, float angle,
                        float scale, bool mirror) const {
    out.Turned(ScreenPosition(x), ScreenPosition(y), static_cast<double>(scale),
               static_cast<double>(angle), Handle(cell), true, mirror);
}

void CSprite::DrawPlain(DrawList& out, std::int32_t cell, float x, float y) const {
    out.Image(ScreenPosition(x), ScreenPosition(y), Handle(cell), true);
}
