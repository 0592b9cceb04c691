#!/usr/bin/env bash
# A long headless run in the Release build that fails on a leak or a console error.
#   ./soak.sh [N] [--draw]   N autoplayed desserts (default 100); --draw also draws every frame
#                            (software renderer, 540x960), so frame times include drawing.
# Per dessert: peak and current memory, the longest frame and the frames over 33 ms. Fails (status 1)
# when memory at the end of the last dessert is more than 5 % above its level after the tenth, when
# any console error appears, or when the game exits with another status than 0.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_deps

mode=autoplay count=100 draw=()
for a in "$@"; do
  case "$a" in
    --draw) draw=(--draw-every-frame) ;;
    ''|*[!0-9]*) echo "usage: ./soak.sh [N] [--draw]" >&2; exit 2 ;;
    *) count=$a ;;
  esac
done

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j"$(nproc)" > build/release-build.log || { cat build/release-build.log; exit 1; }
game=./build/release/rolled-treats
data=$(mktemp -d)
out=$(mktemp)
trap 'rm -rf "$data" "$out"' EXIT

# One stats line at the end of every dessert (the stats reset there), from a game that plays them.
autoplay_run() {
  local s='{"cmd":"stats","reset":true}'
  for _ in $(seq 1 "$count"); do
    s+=$'\n''{"cmd":"wait_until","log":"Autoplay: dessert ","timeout":1800}'$'\n''{"cmd":"stats","reset":true}'
  done
  # Endless play: the script's end ends the run, after the last stats line.
  printf '%s\n' "$s" | "$game" --headless --autoplay "${draw[@]}" --data-dir "$data" --script -
}

field() { sed -n 's/.*"'"$1"'":\([0-9.e+-]*\).*/\1/p' <<< "$2"; }
status=0
"${mode}_run" > "$out" || status=$?
echo "== Soak: $count autoplayed desserts, headless${draw:+, drawn every frame} (ms, MB) =="
printf '%8s %10s %10s %14s %16s\n' dessert "peak RSS" RSS "longest frame" "frames > 33 ms"
mapfile -t ends < <(grep '"reply":{.*"rssMb"' "$out" | tail -n +2)
i=0
for line in "${ends[@]}"; do
  i=$((i + 1))
  printf '%8d %10.1f %10.1f %14.1f %16d\n' "$i" "$(field peakRssMb "$line")" "$(field rssMb "$line")" \
    "$(awk -v a="$(field frameMaxMs "$line")" -v b="$(field switchMaxMs "$line")" 'BEGIN { print (a > b ? a : b) }')" \
    "$(field slowFrames "$line")"
done
grep -o '"text":"Autoplay: dessert [^"]*"' "$out" | sed 's/"text":"\(.*\)"/  \1/' | tail -n 3
fail=0
if [ "$status" -ne 0 ]; then echo "FAIL: the game exited with status $status"; fail=1; fi
if [ "${#ends[@]}" -lt "$count" ]; then echo "FAIL: only ${#ends[@]} of $count desserts finished"; fail=1; fi
errors=$(grep -c '"level":"error"' "$out" || true)
if [ "$errors" -gt 0 ]; then
  echo "FAIL: $errors console errors:"
  grep '"level":"error"' "$out" | sed 's/.*"text":"\(.*\)"}}/  \1/' | head -n 10
  fail=1
fi
if [ "${#ends[@]}" -gt 10 ]; then
  base=$(field rssMb "${ends[9]}") last=$(field rssMb "${ends[-1]}")
  growth=$(awk -v a="$base" -v b="$last" 'BEGIN { printf "%.1f", (a > 0 ? 100 * (b - a) / a : 0) }')
  printf 'Memory after dessert 10: %.1f MB, after dessert %d: %.1f MB' "$base" "${#ends[@]}" "$last"
  echo " (growth $growth %, goal <= 5 %)"
  if awk -v g="$growth" 'BEGIN { exit !(g > 5) }'; then echo "FAIL: memory grows"; fail=1; fi
else
  echo "Memory growth: not checked (it is measured from the tenth dessert on)"
fi
[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
