#!/usr/bin/env bash
# Builds the desktop game and its tests with RT_PINNED_DEPS=ON, the libraries compiled from source
# through cmake/PinnedDeps.cmake as in the Android build, and runs the tests: a check of that
# CMake on a machine without the NDK. The sources are Debian 12's source packages of the very
# versions pinned there. Box2D's and JSON's are the pinned archives themselves, so they go through
# the SHA-256 check; the others Debian repacked (dfsg), so they are given as unpacked trees, and
# as Debian took FreeType and HarfBuzz out of SDL2_ttf's, it uses the system's here.
#   scripts/pinned-build.sh [build folder, default build/pinned]     (RT_JOBS=N: N jobs, else one a core)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_deps

build="${1:-build/pinned}"
jobs="${RT_JOBS:-$(nproc)}"
src="$build/debian-sources"
mkdir -p "$src/archives"
src="$(cd "$src" && pwd)"

if ! apt-get source --print-uris libsdl2 > /dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > /etc/apt/sources.list.d/debian-src.sources
    apt-get update -qq
  else
    echo "apt-get source needs deb-src lines for bookworm in /etc/apt/sources.list.d (Types: deb-src)"
    exit 1
  fi
fi

# Source package, and the folder its original tarball unpacks to: the versions PinnedDeps.cmake pins.
packages=(libsdl2:SDL2-2.26.5 libsdl2-image:SDL2_image-2.6.3 libsdl2-mixer:SDL2_mixer-2.6.2
          libsdl2-ttf:SDL2_ttf-2.20.1 libzstd:zstd-1.5.4 box2d:box2d-2.4.1 nlohmann-json3:json-3.11.2)
for entry in "${packages[@]}"; do
  package="${entry%%:*}" folder="${entry#*:}"
  [ -d "$src/$folder" ] && continue
  (cd "$src" && apt-get source --download-only -qq "$package")
  tar -xf "$(ls "$src/${package}"_*.orig.tar.* | grep -v '\.asc$' | head -1)" -C "$src"
  [ -d "$src/$folder" ] || { echo "Debian's $package is not $folder, the pinned version"; exit 1; }
done
cp "$src"/box2d_2.4.1.orig.tar.gz "$src/archives/box2d-2.4.1.tar.gz"
cp "$src"/nlohmann-json3_3.11.2.orig.tar.gz "$src/archives/json-3.11.2.tar.gz"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRT_PINNED_DEPS=ON -DRT_TESTS=ON \
  -DRT_PINNED_ARCHIVES="$src/archives" -DSDL2TTF_VENDORED=OFF \
  -DFETCHCONTENT_SOURCE_DIR_SDL2="$src/SDL2-2.26.5" -DFETCHCONTENT_SOURCE_DIR_SDL2_IMAGE="$src/SDL2_image-2.6.3" \
  -DFETCHCONTENT_SOURCE_DIR_SDL2_MIXER="$src/SDL2_mixer-2.6.2" -DFETCHCONTENT_SOURCE_DIR_SDL2_TTF="$src/SDL2_ttf-2.20.1" \
  -DFETCHCONTENT_SOURCE_DIR_ZSTD="$src/zstd-1.5.4" > "$build/configure.log" || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$jobs" > "$build/build.log" || { tail -50 "$build/build.log"; exit 1; }
cd "$build"
ctest --output-on-failure -j"$jobs" --timeout 600
