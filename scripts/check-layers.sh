#!/usr/bin/env bash
# Fails when the source tree crosses its layers (docs/architecture.md, "Layers"):
#   - a library's symbol or header (SDL and its mixer, image and ttf, Box2D, nlohmann-json, zstd,
#     emscripten) outside src/platform/: the game sees only the engine's own types;
#   - src/platform/ including a game header (shell/, canvas/, scenes/, minigames/, autoplay/):
#     the engine knows nothing of the game above it;
#   - src/platform/replay/ including src/platform/app/: the replay reaches the app through ReplayHost.
# Each crossing is printed as FILE:LINE: what it is. Comments count too: they are text a reader takes
# for the code's. Usage: scripts/check-layers.sh [ROOT] (default: this repository).
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

sources=(--include='*.h' --include='*.hpp' --include='*.c' --include='*.cc' --include='*.cpp')
found=0

# Prints each line under the folders given that matches, with the rule it breaks; a match sets found=1.
report() {
  local rule="$1" pattern="$2"
  shift 2
  local hits
  hits="$(grep -rnE "${sources[@]}" "$pattern" "$@" || true)"
  [ -z "$hits" ] && return 0
  found=1
  local file rest text
  while IFS= read -r hit; do
    file="${hit%%:*}" rest="${hit#*:}"
    text="${rest#*:}"
    echo "$file:${rest%%:*}: $rule: ${text#"${text%%[![:space:]]*}"}" >&2
  done <<<"$hits"
}

game=()
for entry in src/*; do
  [ "$entry" = src/platform ] || game+=("$entry")
done

report "a library symbol outside src/platform/" \
  '(^|[^[:alnum:]_])(SDL_|Mix_|IMG_|TTF_|ZSTD_|b2[A-Z_]|nlohmann|emscripten_)' "${game[@]}"
report "a library header outside src/platform/" \
  '#[[:space:]]*include[[:space:]]*[<"](SDL|box2d/|nlohmann/|zstd|emscripten)' "${game[@]}"
report "src/platform/ includes a game header" \
  '#[[:space:]]*include[[:space:]]*[<"](shell|canvas|scenes|minigames|autoplay)/' src/platform
report "src/platform/replay/ includes src/platform/app/" \
  '#[[:space:]]*include[[:space:]]*[<"]platform/app/' src/platform/replay
report "src/canvas/ includes a scene's or the shell's header" \
  '#[[:space:]]*include[[:space:]]*[<"](shell|scenes|minigames|autoplay)/' src/canvas

if [ "$found" = 1 ]; then
  echo "check-layers: the layers above are crossed (docs/architecture.md, \"Layers\")" >&2
  exit 1
fi
echo "check-layers: every layer holds"
