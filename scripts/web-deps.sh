# Sourced by web.sh and test.sh: the web toolchain (Debian's emscripten, Chromium for the browser
# tests, puppeteer-core from npm) and the libraries the game links, built for the web from Debian's
# own source packages at the versions the desktop build uses. The libraries are built once into
# ~/.cache/rolled-treats/web-libs/<hash of the versions and this script> (RT_WEB_LIBS says where).
RT_WEB_PACKAGES=(emscripten chromium dpkg-dev nodejs npm)
# Desktop package whose upstream version is wanted : Debian source package.
RT_WEB_SOURCES=(libsdl2-dev:libsdl2 libsdl2-image-dev:libsdl2-image libsdl2-mixer-dev:libsdl2-mixer
                libsdl2-ttf-dev:libsdl2-ttf libbox2d-dev:box2d libzstd-dev:libzstd zlib1g-dev:zlib
                libpng-dev:libpng1.6 libfreetype-dev:freetype)
# Debian's emscripten runs its JavaScript tools on node with Debian's node modules (acorn), which a
# node from elsewhere (nodesource's) does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Raised whenever the way the libraries are built below changes: the cache is built again.
RT_WEB_RECIPE=2
RT_WEB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

web_have_toolchain() {
  command -v emcmake >/dev/null && command -v chromium >/dev/null && [ -d "$RT_WEB_ROOT/web/node_modules/puppeteer-core" ]
}

web_ensure_packages() {
  local missing=()
  for p in "${RT_WEB_PACKAGES[@]}"; do
    # npm comes with nodesource's nodejs where that is installed instead of Debian's.
    [ "$p" = npm ] && command -v npm >/dev/null && continue
    [ "$p" = nodejs ] && command -v node >/dev/null && continue
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "Missing packages. Install them with:"
      echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
      return 1
    fi
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
  fi
  if [ ! -d "$RT_WEB_ROOT/web/node_modules/puppeteer-core" ]; then
    # The browser is Debian's: puppeteer-core never downloads one.
    (cd "$RT_WEB_ROOT/web" && npm ci --silent --no-audit --no-fund) || return 1
  fi
}

# The upstream version of an installed package: no epoch, no Debian revision, no repack suffix.
web_upstream_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null | sed -E 's/^[0-9]+://; s/-[^-]*$//; s/[+~.]dfsg[0-9]*$//'
}

web_ensure_source_entries() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && return 0
  [ "$(id -u)" -eq 0 ] || { echo "Add a deb-src entry for $(. /etc/os-release; echo "$VERSION_CODENAME") and run apt-get update"; return 1; }
  local suite
  suite="$(. /etc/os-release; echo "$VERSION_CODENAME")"
  cat > /etc/apt/sources.list.d/rolled-treats-src.sources <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# Fetches a source package's newest Debian revision of the wanted upstream version into $2.
web_fetch_source() {
  local src="$1" upstream="$2" dest="$3" version
  version="$(apt-cache showsrc "$src" | sed -n 's/^Version: //p' | while read -r v; do
    u="$(echo "$v" | sed -E 's/^[0-9]+://; s/-[^-]*$//; s/[+~.]dfsg[0-9]*$//')"
    [ "$u" = "$upstream" ] && echo "$v"; done | sort -V | tail -1)"
  [ -n "$version" ] || { echo "No source package $src at $upstream"; return 1; }
  mkdir -p "$dest" && (cd "$dest" && apt-get source -qq "$src=$version" > /dev/null 2>&1) || {
    echo "apt-get source $src=$version failed"; return 1; }
  find "$dest" -mindepth 1 -maxdepth 1 -type d | head -1
}

# One CMake library: its name, its source folder, then its options.
web_cmake_lib() {
  local name="$1" srcdir="$2"; shift 2
  local bdir="$RT_WEB_WORK/build/$name"
  mkdir -p "$bdir"
  emcmake cmake -S "$srcdir" -B "$bdir" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$RT_WEB_LIBS" -DCMAKE_PREFIX_PATH="$RT_WEB_LIBS" -DCMAKE_FIND_ROOT_PATH="$RT_WEB_LIBS" \
    -DCMAKE_C_FLAGS="$RT_WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$RT_WEB_CFLAGS" "$@" > "$bdir.log" 2>&1 &&
    cmake --build "$bdir" -j"$RT_WEB_JOBS" >> "$bdir.log" 2>&1 &&
    cmake --install "$bdir" >> "$bdir.log" 2>&1 || { tail -30 "$bdir.log"; echo "Building $name for the web failed: $bdir.log"; return 1; }
}

# zlib's CMake file needs the Windows resources Debian's tarball leaves out: its own configure instead.
web_zlib() {
  local bdir="$RT_WEB_WORK/build/zlib"
  mkdir -p "$bdir" && cp -r "$1/." "$bdir" &&
    (cd "$bdir" && CFLAGS="-O2 $RT_WEB_CFLAGS" emconfigure ./configure --static --prefix="$RT_WEB_LIBS" &&
     emmake make -j"$RT_WEB_JOBS" libz.a && emmake make install) > "$bdir.log" 2>&1 ||
    { tail -30 "$bdir.log"; echo "Building zlib for the web failed: $bdir.log"; return 1; }
}

web_build_libs() {
  local key="" pair pkg src
  for pair in "${RT_WEB_SOURCES[@]}"; do key+="${pair}=$(web_upstream_version "${pair%%:*}");"; done
  key+="$(emcc --version | head -1);recipe $RT_WEB_RECIPE"
  RT_WEB_LIBS="${XDG_CACHE_HOME:-$HOME/.cache}/rolled-treats/web-libs/$(echo "$key" | sha256sum | cut -c1-16)"
  export RT_WEB_LIBS
  [ -f "$RT_WEB_LIBS/done" ] && { web_json_headers; return; }
  web_ensure_source_entries || return 1
  echo "Building the web libraries from Debian's sources into $RT_WEB_LIBS (once)"
  RT_WEB_WORK="$(mktemp -d)"
  RT_WEB_JOBS="${RT_WEB_JOBS:-$(nproc)}"
  # Threads: the sprite rasteriser, the synthesiser and the photo writer run on web workers. The
  # optimisation is the Release configuration's: the configure checks, which link programs, stay
  # unoptimised and fast.
  RT_WEB_CFLAGS="-pthread"
  rm -rf "$RT_WEB_LIBS" && mkdir -p "$RT_WEB_LIBS"
  declare -A dir
  for pair in "${RT_WEB_SOURCES[@]}"; do
    pkg="${pair%%:*}" src="${pair##*:}"
    dir[$src]="$(web_fetch_source "$src" "$(web_upstream_version "$pkg")" "$RT_WEB_WORK/src/$src")" || return 1
  done
  web_zlib "${dir[zlib]}" &&
  web_cmake_lib libpng1.6 "${dir[libpng1.6]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF \
    -DZLIB_LIBRARY="$RT_WEB_LIBS/lib/libz.a" -DZLIB_INCLUDE_DIR="$RT_WEB_LIBS/include" -DM_LIBRARY= &&
  web_cmake_lib freetype "${dir[freetype]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$RT_WEB_LIBS/lib/libz.a" -DZLIB_INCLUDE_DIR="$RT_WEB_LIBS/include" &&
  web_cmake_lib libzstd "${dir[libzstd]}/build/cmake" -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_TESTS=OFF \
    -DZSTD_MULTITHREAD_SUPPORT=OFF &&
  web_cmake_lib box2d "${dir[box2d]}" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF &&
  web_cmake_lib libsdl2 "${dir[libsdl2]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON -DSDL_THREADS=ON &&
  web_cmake_lib libsdl2-image "${dir[libsdl2-image]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DPNG_PNG_INCLUDE_DIR="$RT_WEB_LIBS/include" -DPNG_LIBRARY="$RT_WEB_LIBS/lib/libpng16.a" &&
  web_cmake_lib libsdl2-mixer "${dir[libsdl2-mixer]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF &&
  web_cmake_lib libsdl2-ttf "${dir[libsdl2-ttf]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$RT_WEB_LIBS/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$RT_WEB_LIBS/include/freetype2" ||
    return 1
  rm -rf "$RT_WEB_WORK"
  echo "$key" > "$RT_WEB_LIBS/done"
  web_json_headers
}

# JSON is headers only: the desktop package's own, beside the libraries (no host folder is searched).
web_json_headers() {
  local header
  header="$(dpkg -L nlohmann-json3-dev | grep '/nlohmann/json.hpp$' | head -1)"
  [ -n "$header" ] || { echo "nlohmann-json3-dev has no nlohmann/json.hpp"; return 1; }
  rm -rf "$RT_WEB_LIBS/include/nlohmann" && cp -r "$(dirname "$header")" "$RT_WEB_LIBS/include/"
}
