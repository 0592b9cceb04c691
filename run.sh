#!/usr/bin/env bash
# Builds the game in Release and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_deps
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j"$(nproc)" > build/release-build.log || { cat build/release-build.log; exit 1; }
exec ./build/release/rolled-treats "$@"
