# cmake -DIN=font.ttf -DOUT=FallbackFontData.c -P EmbedFont.cmake: the font's bytes as a C array,
# with the symbols fonts/FallbackFont.cpp gives the desktop build.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "#include <stddef.h>\nconst unsigned char velk_fallback_font[${size}] = {${bytes}};\n"
     "const size_t velk_fallback_font_size = ${size};\n")
