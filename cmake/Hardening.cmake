# Debian's hardening flags (those of `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` on
# Debian 12), for the programs built on the desktop: the release builds and so the package. The
# package test checks the programs with hardening-check.
#   -fstack-protector-strong          stack protector
#   -D_FORTIFY_SOURCE=2               checked libc calls (optimised builds only: it needs -O)
#   -Wformat -Werror=format-security  no printf with a format that is not a literal
#   -Wl,-z,relro -Wl,-z,now           read-only relocations, bound at start-up
#   PIE                               position-independent programs
# Left out of the sanitized and fuzz builds (their runtimes do the checking, at -O0 for the
# sanitizers) and of the web build (WebAssembly has none of these).
option(VELK_HARDEN "Build with Debian's hardening flags (not in sanitized, fuzz or web builds)" ON)
if(NOT VELK_HARDEN OR EMSCRIPTEN OR VELK_SANITIZE OR VELK_FUZZ)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
