#!/usr/bin/env bash
# Builds the game for the web into build-web/ (index.html, index.wasm, the packed assets) and
# serves it on 127.0.0.1. Options: --port N (default 8024), --build-only.
set -euo pipefail
cd "$(dirname "$0")"
port=8024 serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --build-only) serve=0; shift ;;
    *) echo "usage: ./web.sh [--port N] [--build-only]"; exit 2 ;;
  esac
done
source scripts/deps.sh
ensure_deps
source scripts/web-deps.sh
web_ensure_packages
web_build_libs
mkdir -p build-web
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DRT_WEB_LIBS="$RT_WEB_LIBS" > build-web/build.log 2>&1 || { cat build-web/build.log; exit 1; }
cmake --build build-web -j"${RT_WEB_JOBS:-$(nproc)}" >> build-web/build.log 2>&1 || { tail -40 build-web/build.log; exit 1; }
[ "$serve" = 1 ] || exit 0
exec python3 web/serve.py build-web --port "$port"
