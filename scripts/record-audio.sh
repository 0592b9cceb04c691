#!/usr/bin/env bash
# Records what a whole autoplayed dessert sounds like: the game plays in a real window (under Xvfb when
# there is no display) through SDL's disk audio driver, which writes the mixed output at real speed,
# and its recording (--record) tells when each scene began. Prints per scene visit and for the whole
# dessert the peak, the samples at full scale and the loudness (RMS over the visit, and the loudest
# 50 ms), measured with sox. Goal: no sample at full scale, peak at most -1 dBFS.
# Usage: scripts/record-audio.sh [GAME_OPTION]...   (e.g. --seed 3 --first-fruit 2; GAME=path picks the binary)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_deps sox xvfb
if [ -z "${GAME:-}" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build build/release -j"$(nproc)" > build/release-build.log || { cat build/release-build.log; exit 1; }
  GAME=./build/release/rolled-treats
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=("$GAME" --autoplay --desserts 1 --data-dir "$work/data" --record "$work/run.jsonl" "$@")
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw"
if [ -n "${DISPLAY:-}" ]; then "${run[@]}" > "$work/console.txt" 2>&1
else xvfb-run -a -s "-screen 0 1200x2000x24" "${run[@]}" > "$work/console.txt" 2>&1; fi
raw=(-t raw -r 44100 -e signed -b 16 -c 2 "$work/out.raw")
total=$(sox "${raw[@]}" -n stat 2>&1 | awk '/^Length/ { print $3 }')
# Scene visits in game seconds: the header's frame time, the frames with their own, the scene lines.
# The audio device opens before the first frame: the offset is what the audio has beyond the frames.
awk -v total="$total" '
  NR == 1 { match($0, /"dt":[0-9.e-]+/); dt = substr($0, RSTART + 5, RLENGTH - 5) + 0; next }
  /^\{"frame":[0-9]+,"dt":/ { match($0, /"frame":[0-9]+/); f = substr($0, RSTART + 8, RLENGTH - 8) + 0
                              match($0, /"dt":[0-9.e-]+/); own[f] = substr($0, RSTART + 5, RLENGTH - 5) + 0; next }
  /^\{"frame":[0-9]+,"scene":/ { match($0, /"frame":[0-9]+/); sf[++n] = substr($0, RSTART + 8, RLENGTH - 8) + 0
                                 match($0, /"scene":"[^"]*"/); sn[n] = substr($0, RSTART + 9, RLENGTH - 10); next }
  /^\{"end":/ { match($0, /"end":[0-9]+/); last = substr($0, RSTART + 6, RLENGTH - 6) + 0 }
  END {
    t = 0; k = 1
    for (f = 0; f <= last; f++) {
      while (k <= n && sf[k] < f) { at[k] = t; k++ }  # a scene loaded at the end of frame N sounds from N + 1
      t += (f in own) ? own[f] : dt
    }
    while (k <= n) at[k++] = t
    off = total - t; if (off < 0) off = 0
    for (i = 1; i <= n; i++) printf "%s %.3f %.3f\n", sn[i], at[i] + off, (i < n ? at[i + 1] : t) + off
  }' "$work/run.jsonl" > "$work/scenes.txt"
measure() {  # label, start, end (seconds of audio)
  local len clipped
  len=$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.3f", b - a }')
  awk -v l="$len" 'BEGIN { exit !(l > 0.05) }' || return 0
  # Samples at full scale: what the mixer had to clip (or would have, on a louder sum).
  clipped=$(sox "${raw[@]}" -t raw - trim "$2" "$len" 2> /dev/null | od -An -v -td2 -w2 | awk '$1 >= 32767 || $1 <= -32767 { c++ } END { print c + 0 }')
  sox "${raw[@]}" -n trim "$2" "$len" stats 2>&1 | awk -v label="$1" -v len="$len" -v clipped="$clipped" '
    /^Pk lev dB/ { pk = $4 } /^RMS lev dB/ { rms = $4 } /^RMS Pk dB/ { rpk = $4 }
    END { printf "%-24s %7.1f %8s %9d %8s %9s\n", label, len, pk, clipped, rms, rpk }'
}
printf '%-24s %7s %8s %9s %8s %9s\n' "scene" "s" "peak dB" "clipped" "RMS dB" "loudest"
while read -r name from to; do measure "$name" "$from" "$to"; done < "$work/scenes.txt"
measure "whole dessert" 0 "$total"
grep -E '^\[(error|warning)\]' "$work/console.txt" | head -5 || true
echo "(peak and loudness in dBFS; loudest: the loudest 50 ms; goal: clipped 0 and peak at most -1.0 everywhere)"
