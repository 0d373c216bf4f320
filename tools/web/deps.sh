#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's source packages, as static libraries
# into one prefix in the toolchain's cache folder, and prints that prefix. A prefix is named after the
# versions of the sources and of this script, so a built one is reused until one of them changes.
# Usage: tools/web/deps.sh [JOBS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=env.sh
. "$here/env.sh"
jobs="${1:-$(nproc)}"
sources=(libsdl2 freetype harfbuzz libsdl2-ttf libsdl2-image sqlite3 libogg libvorbis)

version_of() {
  # The version apt-get source would fetch: the highest one the source lists hold.
  apt-cache showsrc --only-source "$1" | awk '/^Version:/{print $2}' | sort -V | tail -1
}
key_text="$(sha256sum "$here/deps.sh" | cut -c1-12)"
for s in "${sources[@]}"; do
  v="$(version_of "$s")"
  [ -n "$v" ] || { echo "web deps: no source package $s (run scripts/setup-web)" >&2; exit 1; }
  key_text+=" $s=$v"
done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$ZV_WEB_CACHE/deps-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# A build cut short goes on from the first library not yet installed (each leaves a stamp).
work="$ZV_WEB_CACHE/deps-build-$key"
rm -rf "$work"
mkdir -p "$work/src" "$prefix"
log="$work/build.log"
echo "web deps: building ${sources[*]} into $prefix (log: $log)" >&2
trap 'echo "web deps: failed, see $log" >&2' ERR
{
  cd "$work/src"
  for s in "${sources[@]}"; do
    apt-get source --download-only --only-source "$s=$(version_of "$s")"
  done
  # The upstream trees as released (no Debian patch is needed for a static build).
  for t in *.orig.tar.*; do
    case "$t" in *orig-*) continue ;; esac
    tar xf "$t"
  done
} >"$log" 2>&1

src_dir() { find "$work/src" -maxdepth 1 -type d -iname "$1" | head -1; }
cmake_lib() {
  local name="$1" dir="$2"
  shift 2
  [ -f "$prefix/.done-$name" ] && return 0
  echo "web deps: $name" >&2
  # The emulator runs configure checks (type sizes). emcmake's default passes node a flag newer ones
  # refuse, and this toolchain's output loads its .wasm with fetch() whenever there is one, which
  # node's cannot do for a file.
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" "$@" >>"$log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$jobs" >>"$log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$log" 2>&1 && touch "$prefix/.done-$name" ||
    { echo "web deps: $name failed, see $log" >&2; exit 1; }
}

cmake_lib SDL2 "$(src_dir 'SDL2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
cmake_lib ogg "$(src_dir 'libogg-*')" -DINSTALL_DOCS=OFF
cmake_lib vorbis "$(src_dir 'libvorbis-*')"
cmake_lib freetype "$(src_dir 'freetype-*')" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
# Text is laid out by HarfBuzz, as Debian's SDL2_ttf does on the desktop: without it SDL2_ttf adds a
# bold face's widening to every advance, so a bold label ran wider, shrank to fit and read thinner.
cmake_lib harfbuzz "$(src_dir 'harfbuzz-*')" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF
cmake_lib SDL2_ttf "$(src_dir 'SDL2_ttf-*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
  -DSDL2TTF_SAMPLES=OFF
cmake_lib SDL2_image "$(src_dir 'SDL2_image-*')" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# sqlite: the source tree makes its one-file amalgamation with host tools, which is then compiled for
# the browser (no threads there; the store is one connection).
if [ ! -f "$prefix/.done-sqlite3" ]; then
  echo "web deps: sqlite3" >&2
  {
    sq="$(src_dir 'sqlite3-*')"
    mkdir -p "$work/build-sqlite-host"
    cd "$work/build-sqlite-host"
    "$sq/configure" --disable-tcl >/dev/null
    make -j "$jobs" sqlite3.c sqlite3.h
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h "$prefix/include/"
    mkdir -p "$prefix/lib/pkgconfig"
    printf 'prefix=%s\nName: sqlite3\nDescription: SQLite\nVersion: %s\nLibs: -L${prefix}/lib -lsqlite3\nCflags: -I${prefix}/include\n' \
      "$prefix" "$(cat "$sq/VERSION")" >"$prefix/lib/pkgconfig/sqlite3.pc"
    touch "$prefix/.done-sqlite3"
  } >>"$log" 2>&1
fi

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
