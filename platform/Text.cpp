// Text: fonts registered from memory, looked up by family name, drawn through SDL2_ttf.
//
// RegisterFontMemory keeps a copy of the bytes and finds the faces in them and their family names
// (fonts/FontFaces.h). MakeFont finds a face by one of those names, else falls back to the font we
// ship, with a warning.
//
// Style bit 0 asks for a dark edge, bit 1 for anti-aliasing (style 3: both). SDL_ttf's outline
// mode renders the stroke only, so an edged string is the stroke in black first and the fill drawn
// over it, moved by the edge width. Rendered strings are kept as the video's pictures for a while:
// the status display draws the same few strings every frame.
#include <SDL_ttf.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Observer.h"
#include "platform/PlatformInternal.h"
#include "platform/SdlViews.h"
#include "platform/fonts/FontFaces.h"

extern "C" const unsigned char velk_fallback_font[];
extern "C" const std::size_t velk_fallback_font_size;

namespace {

constexpr const char* kFallbackName = "DejaVu Sans Mono";
constexpr int kDefaultSize = 16;
constexpr int kBoldThickness = 7; // thickness runs 0 to 9, 6 being the usual weight
constexpr std::size_t kTextCacheSize = 64;

using fonts::FontBytes;
using fonts::FontFace;

struct Font {
    TTF_Font* fill = nullptr;
    TTF_Font* edge = nullptr; // the same face in outline mode; null without an edge
    int edgeWidth = 0;
    bool antialiased = false;
    std::shared_ptr<const FontBytes> bytes; // SDL_ttf reads glyphs from these while the font lives
};

struct CachedText {
    std::unique_ptr<platform_host::Picture> picture;
    int width = 0;
    int height = 0;
    std::uint64_t lastUse = 0;
};

struct TextState {
    bool started = false;
    std::vector<FontFace> faces;
    std::shared_ptr<const FontBytes> fallback;
    std::unordered_map<int, Font> fonts;
    int nextHandle = 1;
    platform_host::Video* cacheVideo = nullptr; // the one the cached pictures belong to
    std::unordered_map<std::string, CachedText> cache;
    std::uint64_t useCounter = 0;
};

// Made once and never destroyed: EndPlatform also runs from exit() (PlatformCore.cpp), after the
// statics made since have already gone, and it clears this.
TextState& State() {
    static TextState& state = *new TextState;
    return state;
}

TTF_Font* OpenFace(const FontFace& face, int size) {
    SDL_RWops* rw = SDL_RWFromConstMem(face.bytes->data, static_cast<int>(face.bytes->size));
    return rw != nullptr ? TTF_OpenFontIndexRW(rw, 1, size, face.index) : nullptr;
}

platform_host::Video* RunningVideo() {
    platform_host::Host* host = platform_internal::RunningHost();
    return host != nullptr ? host->video.get() : nullptr;
}

void ClearCache(TextState& state) {
    // Pictures die with their video (EndPlatform clears the cache before the host ends): those of
    // a video no longer running are let go of, not destroyed.
    if (state.cacheVideo == nullptr || state.cacheVideo != RunningVideo()) {
        for (auto& entry : state.cache) {
            static_cast<void>(entry.second.picture.release());
        }
    }
    state.cache.clear();
    state.cacheVideo = nullptr;
}

SDL_Surface* RenderPlain(TTF_Font* font, bool antialiased, const std::string& text,
                         SDL_Color color) {
    SDL_Surface* rendered = antialiased ? TTF_RenderUTF8_Blended(font, text.c_str(), color)
                                        : TTF_RenderUTF8_Solid(font, text.c_str(), color);
    if (rendered == nullptr || rendered->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return rendered;
    }
    // The unsmoothed renderer gives a palette picture with a colour key: make it alpha.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    return converted;
}

// The string as one picture: the dark edge (when the font has one) with the fill over it.
SDL_Surface* RenderText(const Font& font, const std::string& text, Color color) {
    const SDL_Color fillColor = {static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                                 static_cast<Uint8>(color), 255};
    SDL_Surface* fill = RenderPlain(font.fill, font.antialiased, text, fillColor);
    if (fill == nullptr || font.edge == nullptr) {
        return fill;
    }
    const SDL_Color edgeColor = {0, 0, 0, 255};
    SDL_Surface* edge = RenderPlain(font.edge, font.antialiased, text, edgeColor);
    if (edge == nullptr) {
        return fill;
    }
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at = {font.edgeWidth, font.edgeWidth, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, edge, &at);
    SDL_FreeSurface(fill);
    return edge;
}

const CachedText* CachedRender(TextState& state, platform_host::Video& video, int fontHandle,
                               const Font& font, const std::string& text, Color color) {
    if (state.cacheVideo != &video) {
        ClearCache(state);
        state.cacheVideo = &video;
    }
    std::string key = std::to_string(fontHandle) + ':' + std::to_string(color) + ':' + text;
    auto found = state.cache.find(key);
    if (found != state.cache.end()) {
        found->second.lastUse = ++state.useCounter;
        return &found->second;
    }
    SDL_Surface* surface = RenderText(font, text, color);
    if (surface == nullptr) {
        return nullptr;
    }
    CachedText entry;
    std::string error;
    entry.picture = video.MakeBlendedPicture(sdl_views::ViewOf(*surface), error);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.lastUse = ++state.useCounter;
    SDL_FreeSurface(surface);
    if (entry.picture == nullptr) {
        return nullptr;
    }
    if (state.cache.size() >= kTextCacheSize) {
        auto oldest = state.cache.begin();
        for (auto it = state.cache.begin(); it != state.cache.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) {
                oldest = it;
            }
        }
        state.cache.erase(oldest);
    }
    return &state.cache.emplace(std::move(key), std::move(entry)).first->second;
}

} // namespace

namespace platform_internal {

bool StartText() {
    EndText();
    TextState& state = State();
    if (TTF_Init() != 0) {
        LogWarning("cannot start the text renderer: %s", TTF_GetError());
        return false;
    }
    auto fallback = std::make_shared<FontBytes>();
    fallback->data = velk_fallback_font;
    fallback->size = velk_fallback_font_size;
    state.fallback = fallback;
    std::string error;
    if (!fonts::ReadFontFaces(state.fallback, state.faces, error)) {
        LogWarning("the built-in font is unreadable: %s", error.c_str());
    }
    state.started = true;
    return true;
}

void EndText() {
    TextState& state = State();
    ClearCache(state);
    for (auto& entry : state.fonts) {
        TTF_CloseFont(entry.second.fill);
        if (entry.second.edge != nullptr) {
            TTF_CloseFont(entry.second.edge);
        }
    }
    state.fonts.clear();
    state.faces.clear();
    state.fallback.reset();
    state.nextHandle = 1;
    if (state.started) {
        TTF_Quit();
        state.started = false;
    }
}

} // namespace platform_internal

void RegisterFontMemory(const void* data, std::size_t size) {
    TextState& state = State();
    if (!state.started) {
        LogWarning("cannot register a font before the platform starts");
        return;
    }
    if (data == nullptr || size == 0) {
        LogWarning("cannot register a font: no data");
        return;
    }
    auto bytes = std::make_shared<FontBytes>();
    const auto* first = static_cast<const unsigned char*>(data);
    bytes->copy.assign(first, first + size);
    bytes->data = bytes->copy.data();
    bytes->size = size;
    std::string error;
    if (!fonts::ReadFontFaces(bytes, state.faces, error)) {
        LogWarning("cannot register a font of %zu bytes: %s", size, error.c_str());
    }
}

FontHandle MakeFont(const char* face, int size, int thickness, int style, int edgeSize,
                    int italic) {
    TextState& state = State();
    if (!state.started) {
        LogWarning("cannot make a font before the platform starts");
        return FontHandle(-1);
    }
    const FontFace* found = nullptr;
    if (face != nullptr && *face != '\0') {
        found = fonts::FindFontFace(state.faces, face);
        if (found == nullptr) {
            LogWarning("font family \"%s\" is not available; using %s", face, kFallbackName);
        }
    }
    if (found == nullptr) {
        found = fonts::FindFontFace(state.faces, kFallbackName);
        if (found == nullptr) {
            return FontHandle(-1);
        }
    }
    const int pixels = size > 0 ? size : kDefaultSize;
    const int type = style > 0 ? style : 0;
    Font font;
    font.antialiased = (type & 2) != 0;
    font.edgeWidth = (type & 1) != 0 ? (edgeSize > 0 ? edgeSize : 1) : 0;
    font.bytes = found->bytes;
    font.fill = OpenFace(*found, pixels);
    if (font.fill == nullptr) {
        LogWarning("cannot open the font \"%s\": %s", face != nullptr ? face : kFallbackName,
                   TTF_GetError());
        return FontHandle(-1);
    }
    const int ttfStyle = (thickness >= kBoldThickness ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL) |
                         (italic != 0 ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
    TTF_SetFontStyle(font.fill, ttfStyle);
    if (font.edgeWidth > 0) {
        font.edge = OpenFace(*found, pixels);
        if (font.edge != nullptr) {
            TTF_SetFontStyle(font.edge, ttfStyle);
            TTF_SetFontOutline(font.edge, font.edgeWidth);
        }
    }
    const int handle = state.nextHandle++;
    state.fonts.emplace(handle, std::move(font));
    return FontHandle(handle);
}

void DrawFormattedText(int x, int y, Color color, FontHandle fontHandle, const char* format, ...) {
    const int font = fontHandle.Value();
    std::string text;
    if (format != nullptr) {
        char small[256];
        va_list args;
        va_start(args, format);
        va_list again;
        va_copy(again, args);
        const int length = std::vsnprintf(small, sizeof small, format, args);
        va_end(args);
        if (length >= static_cast<int>(sizeof small)) {
            text.resize(static_cast<std::size_t>(length) + 1);
            std::vsnprintf(text.data(), text.size(), format, again);
            text.resize(static_cast<std::size_t>(length));
        } else if (length > 0) {
            text.assign(small, static_cast<std::size_t>(length));
        }
        va_end(again);
    }
    if (PlatformObserver* observer = platform_internal::Observer()) {
        observer->OnDrawText(x, y, color, text);
    }
    TextState& state = State();
    auto found = state.fonts.find(font);
    platform_host::Video* video = RunningVideo();
    if (found == state.fonts.end() || video == nullptr || text.empty()) {
        return;
    }
    const CachedText* cached = CachedRender(state, *video, font, found->second, text, color);
    if (cached != nullptr) {
        const platform_host::Rect whole{0, 0, cached->width, cached->height};
        video->Draw(*cached->picture, whole,
                    platform_host::Rect{x, y, cached->width, cached->height}, true);
    }
}

int TextWidth(FontHandle fontHandle, const char* text) {
    const int font = fontHandle.Value();
    TextState& state = State();
    auto found = state.fonts.find(font);
    if (found == state.fonts.end() || text == nullptr || *text == '\0' ||
        found->second.fill == nullptr) {
        return 0;
    }
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(found->second.fill, text, &width, &height) != 0) {
        return 0;
    }
    return found->second.edge != nullptr ? width + 2 * found->second.edgeWidth : width;
}
