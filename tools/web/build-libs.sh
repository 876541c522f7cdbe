#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and FreeType for WebAssembly from Debian's source
# packages, once, into a cache folder outside the source tree, and prints that folder.
#
#   tools/web/build-libs.sh          the folder (built first when missing)
#
# The folder is named after the libraries' versions and this script's own hash, so a change to
# either builds a new one; delete ${XDG_CACHE_HOME:-~/.cache}/velkaronde-web to start over.
#
# The sources come from `apt-get source` through a private deb-src list (/etc/apt is left alone).
# Each library is compiled file by file with emcc and a fixed configuration, as emscripten's own
# port recipes do: SDL2's own configure step runs hundreds of checks and takes minutes, and its
# emscripten settings are fixed anyway (include/SDL_config_emscripten.h). Only what the game uses
# is switched on: PNG through stb_image (and miniz for saving), Ogg through stb_vorbis, no threads.
set -euo pipefail

SDL_VERSION=2.26.5
IMAGE_VERSION=2.6.3
MIXER_VERSION=2.6.2
TTF_VERSION=2.20.1
FREETYPE_VERSION=2.12.1
JOBS=${JOBS:-2}

here=$(cd "$(dirname "$0")" && pwd)
script_hash=$(sha256sum "$here/build-libs.sh" | cut -c1-10)
key="sdl${SDL_VERSION}-image${IMAGE_VERSION}-mixer${MIXER_VERSION}-ttf${TTF_VERSION}-ft${FREETYPE_VERSION}-${script_hash}"
cache_root=${VELK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkaronde-web}
prefix="$cache_root/$key"

if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "build-libs: $*" >&2; }
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/parts" "$work/src" "$prefix/lib" "$prefix/include/SDL2"

# ---- Sources -----------------------------------------------------------------------------------
cat >"$work/apt/parts/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_opts=(-o "Dir::Etc::SourceParts=$work/apt/parts" -o Dir::Etc::SourceList=/dev/null
  -o "Dir::State::Lists=$work/apt/lists" -o APT::Sandbox::User=root)
log "fetching the sources"
apt-get "${apt_opts[@]}" -qq update >&2
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source --download-only \
  libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype >&2)
unpack() { # package-upstream-version  tarball-glob
  local dir=$1 glob=$2
  (cd "$work/src" && tar xf $glob)
  if [ ! -d "$work/src/$dir" ]; then
    log "expected $dir in Debian's source package; the versions moved (edit this script)"
    exit 1
  fi
}
unpack "SDL2-$SDL_VERSION" "libsdl2_${SDL_VERSION}+dfsg.orig.tar.*"
unpack "SDL2_image-$IMAGE_VERSION" "libsdl2-image_${IMAGE_VERSION}+dfsg.orig.tar.*"
unpack "SDL2_mixer-$MIXER_VERSION" "libsdl2-mixer_${MIXER_VERSION}+dfsg.orig.tar.*"
unpack "SDL2_ttf-$TTF_VERSION" "libsdl2-ttf_${TTF_VERSION}+dfsg.orig.tar.*"
unpack "freetype-$FREETYPE_VERSION" "freetype_${FREETYPE_VERSION}+dfsg.orig.tar.xz"

# ---- Compiling ---------------------------------------------------------------------------------
# lib NAME FLAGS... -- SOURCES...: every source to an object (JOBS at a time), then lib/libNAME.a.
lib() {
  local name=$1
  shift
  local flags=()
  while [ "$1" != "--" ]; do
    flags+=("$1")
    shift
  done
  shift
  log "compiling $name ($# files)"
  local objdir="$work/obj/$name"
  mkdir -p "$objdir"
  printf '%s\n' "$@" | xargs -P "$JOBS" -I{} sh -c \
    'o="$0/$(echo "$1" | tr / _).o"; emcc -c -O2 -w "$@" -o "$o" 2>&1 || { echo "failed: $1" >&2; exit 255; }' \
    "$objdir" {} "${flags[@]}"
  # xargs passes the source first; the flags after it reach emcc as well (sh's "$@").
  emar rcs "$prefix/lib/lib$name.a" "$objdir"/*.o
}

# SDL2: the generic files of each subsystem and the emscripten (or dummy) drivers its
# configuration header names; threads are off there, so the generic thread stubs.
sdl="$work/src/SDL2-$SDL_VERSION"
cd "$sdl/src"
sdl_sources=(*.c atomic/*.c audio/*.c cpuinfo/*.c dynapi/*.c events/*.c file/*.c haptic/*.c
  joystick/*.c locale/*.c misc/*.c power/*.c render/*.c render/software/*.c render/opengles2/*.c
  sensor/*.c stdlib/*.c thread/*.c timer/*.c video/*.c video/yuv2rgb/*.c
  audio/emscripten/*.c audio/disk/*.c audio/dummy/*.c video/emscripten/*.c video/dummy/*.c
  joystick/emscripten/*.c joystick/virtual/*.c haptic/dummy/*.c sensor/dummy/*.c
  power/emscripten/*.c filesystem/emscripten/*.c timer/unix/*.c loadso/dlopen/*.c
  locale/emscripten/*.c misc/emscripten/*.c thread/generic/*.c)
lib SDL2 -I"$sdl/include" -- "${sdl_sources[@]/#/$PWD/}"
cp "$sdl"/include/*.h "$prefix/include/SDL2/"

# FreeType: the modules of its default module list, with its bundled zlib for compressed fonts.
ft="$work/src/freetype-$FREETYPE_VERSION"
cd "$ft"
ft_sources=(src/autofit/autofit.c src/base/ftbase.c src/base/ftbbox.c src/base/ftbdf.c
  src/base/ftbitmap.c src/base/ftcid.c src/base/ftdebug.c src/base/ftfstype.c src/base/ftgasp.c
  src/base/ftglyph.c src/base/ftgxval.c src/base/ftinit.c src/base/ftmm.c src/base/ftotval.c
  src/base/ftpatent.c src/base/ftpfr.c src/base/ftstroke.c src/base/ftsynth.c src/base/ftsystem.c
  src/base/fttype1.c src/base/ftwinfnt.c src/bdf/bdf.c src/cache/ftcache.c src/cff/cff.c
  src/cid/type1cid.c src/gzip/ftgzip.c src/lzw/ftlzw.c src/pcf/pcf.c src/pfr/pfr.c
  src/psaux/psaux.c src/pshinter/pshinter.c src/psnames/psnames.c src/raster/raster.c
  src/sdf/sdf.c src/sfnt/sfnt.c src/smooth/smooth.c src/svg/svg.c src/truetype/truetype.c
  src/type1/type1.c src/type42/type42.c src/winfonts/winfnt.c)
lib freetype -DFT2_BUILD_LIBRARY -I"$ft/include" -- "${ft_sources[@]/#/$PWD/}"
mkdir -p "$prefix/include/freetype2"
cp -r "$ft/include/ft2build.h" "$ft/include/freetype" "$prefix/include/freetype2/"

# SDL2_image: PNG through stb_image; saving PNG through miniz.
img="$work/src/SDL2_image-$IMAGE_VERSION"
cd "$img"
lib SDL2_image -I"$prefix/include/SDL2" -DLOAD_PNG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 -- \
  "$PWD"/IMG.c "$PWD"/IMG_[a-z]*.c
cp SDL_image.h "$prefix/include/SDL2/"

# SDL2_mixer: WAV and Ogg (stb_vorbis).
mix="$work/src/SDL2_mixer-$MIXER_VERSION"
cd "$mix"
lib SDL2_mixer -I"$prefix/include/SDL2" -I"$mix/include" -I"$mix/src" -I"$mix/src/codecs" \
  -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB -- "$PWD"/src/*.c "$PWD"/src/codecs/*.c
cp include/SDL_mixer.h "$prefix/include/SDL2/"

# SDL2_ttf over FreeType.
ttf="$work/src/SDL2_ttf-$TTF_VERSION"
cd "$ttf"
lib SDL2_ttf -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -- "$PWD"/SDL_ttf.c
cp SDL_ttf.h "$prefix/include/SDL2/"

cd "$cache_root"
rm -rf "$work"
touch "$prefix/done"
log "built into $prefix"
echo "$prefix"
