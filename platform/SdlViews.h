// The plain types of Host.h in SDL's terms, for the parts of the layer that draw through SDL (the
// offscreen host, and the window and web hosts through sdl/).
#pragma once

#include <SDL.h>

#include "platform/Host.h"

namespace sdl_views {

inline SDL_Rect ToSdl(const platform_host::Rect& rect) {
    return SDL_Rect{rect.x, rect.y, rect.w, rect.h};
}

// A surface over the view's pixels, which it neither copies nor frees nor writes; null with SDL's
// error. Freed with SDL_FreeSurface.
SDL_Surface* WrapPixels(const platform_host::PixelView& view);

// The view of a surface's pixels, which must be RGBA32 or ARGB8888.
platform_host::PixelView ViewOf(const SDL_Surface& surface);

} // namespace sdl_views
