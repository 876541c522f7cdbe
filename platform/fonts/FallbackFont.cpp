// The font we ship, DejaVu Sans Mono, built into the program so that it is always there.
// VELK_FALLBACK_FONT_FILE is the absolute path of the .ttf, set by platform/CMakeLists.txt.
#ifndef VELK_FALLBACK_FONT_FILE
#error "VELK_FALLBACK_FONT_FILE must name the font file to embed"
#endif

#if __SIZEOF_SIZE_T__ == 8
#define VELK_SIZE_T_DIRECTIVE ".quad"
#else
#define VELK_SIZE_T_DIRECTIVE ".long"
#endif

// velk_fallback_font's bytes, and their count as a size_t (velk_fallback_font_size).
__asm__(".pushsection .rodata\n"
        ".global velk_fallback_font\n"
        ".type velk_fallback_font, @object\n"
        ".balign 16\n"
        "velk_fallback_font:\n"
        ".incbin \"" VELK_FALLBACK_FONT_FILE "\"\n"
        ".global velk_fallback_font_end\n"
        ".type velk_fallback_font_end, @object\n"
        "velk_fallback_font_end:\n"
        ".byte 0\n"
        ".global velk_fallback_font_size\n"
        ".type velk_fallback_font_size, @object\n"
        ".balign 8\n"
        "velk_fallback_font_size:\n" VELK_SIZE_T_DIRECTIVE
        " velk_fallback_font_end - velk_fallback_font\n"
        ".popsection\n");
