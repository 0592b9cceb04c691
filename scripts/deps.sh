# Sourced by run.sh, test.sh, bench.sh and the scripts: makes sure the Debian packages the
# game builds with (and any a script names: ensure_deps sox xvfb) are installed.
RT_PACKAGES=(cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
             libbox2d-dev libzstd-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev
             clang-19 libc++-19-dev libc++abi-19-dev googletest  # test.sh's clang/libc++ build
             clang libclang-rt-dev  # clang and its sanitizer runtimes: the fuzz targets (./soak.sh --fuzz)
             python3-fonttools fonts-noto-cjk fonts-noto-core)  # the build's cut-down fonts for other scripts

ensure_deps() {
  local missing=()
  for p in "${RT_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}
