#!/usr/bin/env bash
# Builds the C libraries the web page links, for WebAssembly, from Debian's own source
# packages: zlib and libpng for the pictures, SDL2, FreeType (on that zlib; no bzip2,
# PNG, HarfBuzz or Brotli), SDL2_ttf on it and SDL2_mixer with WAV only.
# Static libraries and headers land in
#
#   build/web-libs/prefix/{include,lib}
#
# The sources come from `apt-get source --download-only` with a private sources list
# (deb-src of Debian's main archive) kept under build/web-libs/apt; the system's apt
# configuration is not touched. A finished build is kept (build/web-libs/prefix/.done
# names the versions and this script's checksum), so later runs in the same clone skip
# it until this script changes; remove the folder to build again. Needs emscripten,
# cmake, ninja and dpkg-dev (scripts/install-deps.sh --web).
#
# Why these and no more: pictures are read by libpng, as on Linux, so that the page
# refuses and draws exactly the pictures the Linux game and the content check do, and
# no SDL2_image; the labels keep SDL2_ttf on FreeType so that the page draws the same
# glyphs as the Linux game and its reference screenshots; sounds are WAV only, so
# SDL2_mixer is built with every codec off. The line breaker, libunibreak, is compiled
# by the project's CMake build for every target (cmake/unibreak.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."

root="$PWD/build/web-libs"
prefix="$root/prefix"
src="$root/src"
jobs="${WEB_LIBS_JOBS:-4}"
[ "$jobs" -gt 4 ] && jobs=4
packages=(libsdl2 freetype libsdl2-ttf libsdl2-mixer zlib libpng1.6)
# Unpacked with Debian's patches (libpng's carry its security fixes); the others as
# released upstream.
patched=(zlib libpng1.6)

stamp_text() {
  for p in "${packages[@]}"; do
    echo "$p $(ls -d "$src/$p"-[0-9]*/ 2>/dev/null | head -1 | xargs -r basename)"
  done
  sha1sum "$0" | cut -d' ' -f1
}

if [ -f "$prefix/.done" ] && [ "$(tail -1 "$prefix/.done")" = "$(sha1sum "$0" | cut -d' ' -f1)" ]; then
  echo "web-libs: already built ($prefix)"
  exit 0
fi
rm -rf "$prefix"

for tool in emcmake emcc cmake ninja dpkg-source; do
  command -v "$tool" >/dev/null || { echo "web-libs: $tool is missing (scripts/install-deps.sh --web)" >&2; exit 1; }
done

# 1. Sources, with a private apt state: only deb-src lines of Debian's main archive.
apt_dir="$root/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$src"
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
echo "deb-src http://deb.debian.org/debian $codename main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Get::List-Cleanup=0")
missing=()
for p in "${packages[@]}"; do
  ls -d "$src/$p"-[0-9]*/ >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-libs: fetching the sources of ${missing[*]}"
  apt-get "${apt_opts[@]}" update -qq
  (cd "$src" && apt-get "${apt_opts[@]}" source --download-only -qq "${missing[@]}")
  for p in "${missing[@]}"; do
    dsc="$(ls "$src/$p"_*.dsc | head -1)"
    skip=(--skip-patches)
    [[ " ${patched[*]} " == *" $p "* ]] && skip=()
    (cd "$src" && dpkg-source --no-check "${skip[@]}" -x "$(basename "$dsc")" >/dev/null)
  done
fi
dir_of() { ls -d "$src/$1"-[0-9]*/ | head -1; }

# 2. The libraries. -Os: the page is downloaded by every player. It goes into the
# Release flags only: the configure checks link test programs without optimising,
# which keeps each one from running the toolchain's JavaScript optimiser.
# Debian's emscripten runs its optimiser on node with Debian's node-acorn.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-Os -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -Wno-dev)
build() {  # name source-dir cmake-options...
  local name="$1" dir="$2"
  shift 2
  echo "web-libs: building $name"
  local b="$root/build-$name"
  rm -rf "$b"
  emcmake cmake -S "$dir" -B "$b" "${common[@]}" "$@" >"$root/$name.log" 2>&1 &&
    cmake --build "$b" -j "$jobs" >>"$root/$name.log" 2>&1 &&
    cmake --install "$b" >>"$root/$name.log" 2>&1 || {
      echo "web-libs: $name failed; the end of $root/$name.log:" >&2
      tail -30 "$root/$name.log" >&2
      exit 1
    }
}

# zlib and libpng, for reading pictures only (the page writes none): their C files
# compiled directly, as their own builds make shared libraries and test programs the
# page has no use for. libpng's configuration is its default one, as Debian's. First,
# as FreeType's gzip module takes the same zlib (else it compiles its own copy, whose
# names collide with this one's).
for lib in zlib libpng; do
  echo "web-libs: building $lib"
  b="$root/build-$lib"
  rm -rf "$b"
  mkdir -p "$b"
  if [ "$lib" = zlib ]; then
    d="$(dir_of zlib)"
    files=("$d"/{adler32,compress,crc32,deflate,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c)
    headers=("$d"/{zlib.h,zconf.h})
    archive=libz.a
    flags=()
  else
    d="$(dir_of libpng1.6)"
    files=("$d"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans}.c)
    zver="$(sed -n 's/^#define ZLIB_VERNUM \(0x[0-9a-f]*\).*/\1/p' "$prefix/include/zlib.h")"
    sed "s/^#define PNG_ZLIB_VERNUM .*/#define PNG_ZLIB_VERNUM $zver/" "$d/scripts/pnglibconf.h.prebuilt" >"$b/pnglibconf.h"
    headers=("$d"/{png.h,pngconf.h} "$b/pnglibconf.h")
    archive=libpng.a
    flags=(-I"$b" -I"$prefix/include")
  fi
  objs=()
  for f in "${files[@]}"; do
    o="$b/$(basename "$f" .c).o"
    emcc -Os -DNDEBUG -c "$f" -I"$d" "${flags[@]}" -o "$o"
    objs+=("$o")
  done
  mkdir -p "$prefix/include" "$prefix/lib"
  emar rcs "$prefix/lib/$archive" "${objs[@]}"
  cp "${headers[@]}" "$prefix/include/"
done

build sdl2 "$(dir_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
build freetype "$(dir_of freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-ttf "$(dir_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
build sdl2-mixer "$(dir_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# Header-only libraries, from the Debian packages the Linux build uses (nlohmann-json,
# glm, stb): linked into a folder of their own so that the web build does not see the
# rest of the system's headers. stb's PNG writing (screenshots) is compiled here, as
# Debian's libstb is for Linux.
mkdir -p "$prefix/include/host" "$prefix/lib"
stb_build="$root/build-stb"
rm -rf "$stb_build"
mkdir -p "$stb_build"
for h in nlohmann glm stb; do ln -sfn "/usr/include/$h" "$prefix/include/host/$h"; done
printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
  >"$stb_build/stb.c"
emcc -Os -c "$stb_build/stb.c" -I/usr/include/stb -o "$stb_build/stb.o"
emar rcs "$prefix/lib/libstb.a" "$stb_build/stb.o"

stamp_text >"$prefix/.done"
echo "web-libs: done ($prefix)"
