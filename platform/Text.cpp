// Text: fonts registered from memory, looked up by family name, drawn through SDL2_ttf.
//
// RegisterFontMemory keeps a copy of the bytes and reads every face's family names (name ID 1, and
// the typographic family, ID 16) from the font's name table with FreeType, in every language the
// font lists them: SDL_ttf's own family-name call turns anything outside ASCII into '?', which
// would lose a name such as "クイズフォント「QUIZ SHOW」". MakeFont finds a face by one of those
// names (ASCII letters match in either case), else falls back to the font we ship, with a warning.
//
// Style bit 0 asks for a dark edge, bit 1 for anti-aliasing (style 3: both). SDL_ttf's outline
// mode renders the stroke only, so an edged string is the stroke in black first and the fill drawn
// over it, moved by the edge width. Rendered strings are kept as textures for a while: the status
// display draws the same few strings every frame.
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/PlatformInternal.h"

extern "C" const unsigned char velk_fallback_font[];
extern "C" const unsigned char velk_fallback_font_end[];

namespace {

constexpr const char* kFallbackName = "DejaVu Sans Mono";
constexpr int kDefaultSize = 16;
constexpr int kBoldThickness = 7; // thickness runs 0 to 9, 6 being the usual weight
constexpr std::size_t kTextCacheSize = 64;

struct FontBytes {
    std::vector<unsigned char> copy; // empty for the embedded font
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

struct RegisteredFace {
    std::vector<std::string> families;
    std::shared_ptr<const FontBytes> bytes;
    long index = 0;
};

struct Font {
    TTF_Font* fill = nullptr;
    TTF_Font* edge = nullptr; // the same face in outline mode; null without an edge
    int edgeWidth = 0;
    bool antialiased = false;
    std::shared_ptr<const FontBytes> bytes; // SDL_ttf reads glyphs from these while the font lives
};

struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastUse = 0;
};

struct TextState {
    bool started = false;
    FT_Library freetype = nullptr;
    std::vector<RegisteredFace> faces;
    std::shared_ptr<const FontBytes> fallback;
    std::unordered_map<int, Font> fonts;
    int nextHandle = 1;
    SDL_Renderer* cacheRenderer = nullptr;
    std::unordered_map<std::string, CachedText> cache;
    std::uint64_t useCounter = 0;
};

TextState& State() {
    static TextState state;
    return state;
}

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16BE, as the Windows and Unicode platforms store names; a broken surrogate becomes U+FFFD.
std::string Utf16BeToUtf8(const unsigned char* p, std::size_t bytes) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        std::uint32_t c = static_cast<std::uint32_t>(p[i]) << 8 | p[i + 1];
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes) {
            const std::uint32_t low = static_cast<std::uint32_t>(p[i + 2]) << 8 | p[i + 3];
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// The family names of one face, Windows/Unicode entries first, each name once.
std::vector<std::string> FamilyNames(FT_Face face) {
    std::vector<std::string> wide;
    std::vector<std::string> roman;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.string_len == 0) {
            continue;
        }
        if (name.name_id != TT_NAME_ID_FONT_FAMILY &&
            name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY) {
            continue;
        }
        if (name.platform_id == TT_PLATFORM_MICROSOFT ||
            name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
            wide.push_back(Utf16BeToUtf8(name.string, name.string_len));
        } else if (name.platform_id == TT_PLATFORM_MACINTOSH &&
                   name.encoding_id == TT_MAC_ID_ROMAN) {
            // Mac Roman agrees with ASCII below 0x80; a name using the rest is left to the others.
            std::string text(reinterpret_cast<const char*>(name.string), name.string_len);
            bool ascii = true;
            for (unsigned char c : text) {
                ascii = ascii && c < 0x80;
            }
            if (ascii) {
                roman.push_back(text);
            }
        }
    }
    if (face->family_name != nullptr) {
        roman.emplace_back(face->family_name); // fonts without a name table (and a last resort)
    }
    std::vector<std::string> names;
    for (const std::vector<std::string>* list : {&wide, &roman}) {
        for (const std::string& n : *list) {
            bool seen = n.empty();
            for (const std::string& m : names) {
                seen = seen || m == n;
            }
            if (!seen) {
                names.push_back(n);
            }
        }
    }
    return names;
}

bool SameFamily(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

// Registers every face in the bytes; false when FreeType cannot read them.
bool Register(TextState& state, std::shared_ptr<const FontBytes> bytes, std::string& error) {
    FT_Face face = nullptr;
    FT_Error status = FT_New_Memory_Face(state.freetype, bytes->data,
                                         static_cast<FT_Long>(bytes->size), -1, &face);
    if (status != 0) {
        error = FT_Error_String(status) != nullptr ? FT_Error_String(status) : "unreadable font";
        return false;
    }
    const FT_Long count = face->num_faces;
    FT_Done_Face(face);
    for (FT_Long i = 0; i < count; ++i) {
        status = FT_New_Memory_Face(state.freetype, bytes->data, static_cast<FT_Long>(bytes->size),
                                    i, &face);
        if (status != 0) {
            continue;
        }
        RegisteredFace entry;
        entry.families = FamilyNames(face);
        entry.bytes = bytes;
        entry.index = i;
        FT_Done_Face(face);
        state.faces.push_back(std::move(entry));
    }
    return true;
}

const RegisteredFace* FindFace(const TextState& state, const char* family) {
    for (const RegisteredFace& face : state.faces) {
        for (const std::string& name : face.families) {
            if (SameFamily(name, family)) {
                return &face;
            }
        }
    }
    return nullptr;
}

TTF_Font* OpenFace(const RegisteredFace& face, int size) {
    SDL_RWops* rw = SDL_RWFromConstMem(face.bytes->data, static_cast<int>(face.bytes->size));
    return rw != nullptr ? TTF_OpenFontIndexRW(rw, 1, size, face.index) : nullptr;
}

void ClearCache(TextState& state) {
    // Textures die with their renderer: destroy them only while it is still the one in use.
    const bool rendererAlive =
        state.cacheRenderer != nullptr && state.cacheRenderer == platform_internal::Renderer();
    if (rendererAlive) {
        for (auto& entry : state.cache) {
            SDL_DestroyTexture(entry.second.texture);
        }
    }
    state.cache.clear();
    state.cacheRenderer = nullptr;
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

const CachedText* CachedRender(TextState& state, SDL_Renderer* renderer, int fontHandle,
                               const Font& font, const std::string& text, Color color) {
    if (state.cacheRenderer != renderer) {
        ClearCache(state);
        state.cacheRenderer = renderer;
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
    entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.lastUse = ++state.useCounter;
    SDL_FreeSurface(surface);
    if (entry.texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    if (state.cache.size() >= kTextCacheSize) {
        auto oldest = state.cache.begin();
        for (auto it = state.cache.begin(); it != state.cache.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) {
                oldest = it;
            }
        }
        SDL_DestroyTexture(oldest->second.texture);
        state.cache.erase(oldest);
    }
    return &state.cache.emplace(std::move(key), entry).first->second;
}

} // namespace

namespace platform_internal {

bool ReadFontFamilies(const unsigned char* data, std::size_t size,
                      std::vector<std::string>& families, std::string& error) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    families.clear();
    FT_Long faces = 1;
    bool read = false;
    for (FT_Long index = 0; index < faces; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), index, &face) != 0) {
            break;
        }
        read = true;
        faces = face->num_faces;
        for (const std::string& name : FamilyNames(face)) {
            bool seen = false;
            for (const std::string& known : families) {
                seen = seen || known == name;
            }
            if (!seen) {
                families.push_back(name);
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    if (!read) {
        error = "not a font FreeType can read";
    }
    return read;
}

bool StartText() {
    EndText();
    TextState& state = State();
    if (TTF_Init() != 0) {
        LogWarning("cannot start the text renderer: %s", TTF_GetError());
        return false;
    }
    if (FT_Init_FreeType(&state.freetype) != 0) {
        LogWarning("cannot start FreeType");
        TTF_Quit();
        return false;
    }
    auto fallback = std::make_shared<FontBytes>();
    fallback->data = velk_fallback_font;
    fallback->size = static_cast<std::size_t>(velk_fallback_font_end - velk_fallback_font);
    state.fallback = fallback;
    std::string error;
    if (!Register(state, state.fallback, error)) {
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
    if (state.freetype != nullptr) {
        FT_Done_FreeType(state.freetype);
        state.freetype = nullptr;
    }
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
    if (!Register(state, bytes, error)) {
        LogWarning("cannot register a font of %zu bytes: %s", size, error.c_str());
    }
}

int MakeFont(const char* face, int size, int thickness, int style, int /*charset*/, int edgeSize,
             int italic, int /*handle: every call makes a new font*/) {
    TextState& state = State();
    if (!state.started) {
        LogWarning("cannot make a font before the platform starts");
        return -1;
    }
    const RegisteredFace* found = nullptr;
    if (face != nullptr && *face != '\0') {
        found = FindFace(state, face);
        if (found == nullptr) {
            LogWarning("font family \"%s\" is not available; using %s", face, kFallbackName);
        }
    }
    if (found == nullptr) {
        found = FindFace(state, kFallbackName);
        if (found == nullptr) {
            return -1;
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
        return -1;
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
    return handle;
}

void DrawFormattedText(int x, int y, Color color, int font, const char* format, ...) {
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
    SDL_Renderer* renderer = platform_internal::Renderer();
    if (found == state.fonts.end() || renderer == nullptr || text.empty()) {
        return;
    }
    const CachedText* picture = CachedRender(state, renderer, font, found->second, text, color);
    if (picture != nullptr) {
        const SDL_Rect at = {x, y, picture->width, picture->height};
        SDL_RenderCopy(renderer, picture->texture, nullptr, &at);
    }
}
