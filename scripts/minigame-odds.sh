#!/usr/bin/env bash
# Prints each mini-game's win rate and length for the built-in player's two styles over 30 seeds:
# the child style (unaimed taps at a child's pace) must win each at least one time in three within
# 90 s, the aiming style every time. Usage: scripts/minigame-odds.sh GAME_BINARY [SEEDS]
set -euo pipefail
game=$1 seeds=${2:-30}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
one() {  # style scene seed: "won seconds" or "lost seconds" (from the scene's start to its outcome)
  printf '%s\n' '{"cmd":"autoplay","scene":true,"timeout":200}' |
    "$game" --headless --autoplay-style "$1" --scene "$2" --seed "$3" --data-dir "$data/$1-$2-$3" --script - 2>/dev/null |
    awk '/"text":"Next Scene"/ { sub(/.*"time":/, ""); sub(/,.*/, ""); print "won", $0; exit }
         /"text":"Game Replay"/ { sub(/.*"time":/, ""); sub(/,.*/, ""); print "lost", $0; exit }
         END { if (NR == 0) print "none 0" }'
}
export -f one
export game data
printf '%-20s %-7s %9s %9s %9s %9s   %s\n' "mini-game" style "won" "in 90 s" "mean s" "max s" goal
for scene in GrapesMiniGame StrawbarryMiniGame AppleMiniGame FruitMiniGame PineAppleMiniGame; do
  for style in child aiming; do
    seq 1 "$seeds" | xargs -P 6 -I{} bash -c 'one "$@"' _ "$style" "$scene" {} |
      awk -v scene="$scene" -v style="$style" -v n="$seeds" '
        $1 == "won" { won++; if ($2 <= 90) quick++; sum += $2; if ($2 > max) max = $2 }
        END {
          goal = style == "child" ? "won within 90 s at least 1 in 3" : "always won"
          printf "%-20s %-7s %5d/%-3d %5d/%-3d %9.1f %9.1f   %s\n", scene, style, won, n, quick, n, won ? sum / won : 0, max, goal
        }'
  done
done
