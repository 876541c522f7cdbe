/*
 * Turns pixel views into SDL surfaces and back by passing on the pointer, size and pitch, so the
 * pixels must outlive either result.
 */
#include "platform/SdlViews.h"

namespace sdl_views {

SDL_Surface* WrapPixels(const platform_host::PixelView& view) {
    // RGBA32 names a byte order in memory; ARGB8888 is a packed 32-bit word, whose byte order
    // follows the machine.
    const Uint32 format = view.layout == platform_host::PixelView::Layout::RgbaBytes
                              ? SDL_PIXELFORMAT_RGBA32
                              : SDL_PIXELFORMAT_ARGB8888;
    // SDL takes a writable pointer for every surface, but only reads a picture's source.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(view.pixels), view.width,
                                              view.height, 32, view.pitch, format);
}

platform_host::PixelView ViewOf(const SDL_Surface& surface) {
    platform_host::PixelView view;
    view.pixels = surface.pixels;
    view.width = surface.w;
    view.height = surface.h;
    view.pitch = surface.pitch;
    // Any other format is labelled RgbaBytes unchecked, so SetWindowIcon converts its icon to
    // RGBA32 first.
    view.layout = surface.format->format == SDL_PIXELFORMAT_ARGB8888
                      ? platform_host::PixelView::Layout::ArgbWords
                      : platform_host::PixelView::Layout::RgbaBytes;
    return view;
}

} // namespace sdl_views
