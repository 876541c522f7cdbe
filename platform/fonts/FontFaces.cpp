// Font discovery: the faces in a font file and their family names, read with FreeType from the
// font's name table in every language the font lists them (SDL_ttf's own family-name call turns
// anything outside ASCII into '?', which would lose a name such as "クイズフォント「QUIZ SHOW」").
#include "platform/fonts/FontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

namespace fonts {

namespace {

// The lead byte's high bits give the sequence length and each later byte carries six bits: U+30AF
// takes the three-byte branch and becomes E3 82 AF. Surrogates are not checked here; Utf16BeToUtf8
// replaces them before it calls, and the highest pair it can join is 0x10FFFF, which fits the
// four-byte form.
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
    // Testing i + 1 leaves an odd last byte unread, and an empty name gives an empty string.
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        std::uint32_t c = static_cast<std::uint32_t>(p[i]) << 8 | p[i + 1];
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes) {
            const std::uint32_t low = static_cast<std::uint32_t>(p[i + 2]) << 8 | p[i + 3];
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600. The extra step keeps the low half from being read again as a
                // stray.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                // Only the high half is replaced. The unit after it gets its own turn in the loop,
                // so a sound letter there survives.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            // A low half with no high half before it, or a high half with no whole unit after it.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// The family names of one face, Windows/Unicode entries first, each name once.
std::vector<std::string> FamilyNames(FT_Face face) {
    // The name table's order mixes platforms, so the two kinds are gathered apart and joined at
    // the end.
    std::vector<std::string> wide;
    std::vector<std::string> roman;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.string_len == 0) {
            continue;
        }
        // The two IDs can differ for one face, for instance when a light weight has a family name
        // of its own, so the face answers to both.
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
            for (char c : text) {
                ascii = ascii && static_cast<unsigned char>(c) < 0x80;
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
            // Counting an empty name as already seen drops it; kept, it would match an empty query
            // in SameFamily.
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

// Folding touches only A to Z. Bytes of multi-byte UTF-8 characters lie above that range and have
// to match exactly. b must not be null.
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
    // Both strings must end together, or "DejaVu Sans" would match "DejaVu Sans Mono".
    return i == a.size() && b[i] == '\0';
}

} // namespace

// The FreeType library and faces here are temporary: what outlives the call is the copied names,
// the index and a share of the bytes, from which Text.cpp reopens the face. New entries go after
// those already in faces, and a failure leaves faces as it was.
bool ReadFontFaces(const std::shared_ptr<const FontBytes>& bytes, std::vector<FontFace>& faces,
                   std::string& error) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    FT_Face face = nullptr;
    // A negative index asks FreeType only how many faces the file holds; FontFace entries are
    // filled in the loop below.
    FT_Error status =
        FT_New_Memory_Face(library, bytes->data, static_cast<FT_Long>(bytes->size), -1, &face);
    if (status != 0) {
        // FT_Error_String returns null when FreeType is built without its error texts.
        error = FT_Error_String(status) != nullptr ? FT_Error_String(status) : "unreadable font";
        FT_Done_FreeType(library);
        return false;
    }
    const FT_Long count = face->num_faces;
    FT_Done_Face(face);
    for (FT_Long i = 0; i < count; ++i) {
        status =
            FT_New_Memory_Face(library, bytes->data, static_cast<FT_Long>(bytes->size), i, &face);
        // One unreadable face does not cost the others. The entries after it still carry their
        // true index in the file, so position in faces and index may differ.
        if (status != 0) {
            continue;
        }
        FontFace entry;
        entry.families = FamilyNames(face);
        entry.bytes = bytes;
        entry.index = i;
        FT_Done_Face(face);
        faces.push_back(std::move(entry));
    }
    FT_Done_FreeType(library);
    return true;
}

// The order of faces decides: when two share a family name, the one added first wins. The result
// points into the vector, so it holds only until faces is changed, as by another ReadFontFaces
// call.
const FontFace* FindFontFace(const std::vector<FontFace>& faces, const char* family) {
    for (const FontFace& face : faces) {
        for (const std::string& name : face.families) {
            if (SameFamily(name, family)) {
                return &face;
            }
        }
    }
    return nullptr;
}

bool ReadFontFamilies(const unsigned char* data, std::size_t size,
                      std::vector<std::string>& families, std::string& error) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    families.clear();
    // The count is unknown until a face is open, so the loop starts with room for face 0 and takes
    // the real number from it.
    FT_Long faces = 1;
    bool read = false;
    for (FT_Long index = 0; index < faces; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), index, &face) != 0) {
            // Names gathered before this point stay, and the call still succeeds if an earlier
            // face opened.
            break;
        }
        read = true;
        faces = face->num_faces;
        for (const std::string& name : FamilyNames(face)) {
            // FamilyNames removes repeats within one face; this removes them across faces, since
            // the weights in a collection often share a family.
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

} // namespace fonts
