#!/usr/bin/env bash
# Records the replay corpus (tests/replays) again: one whole dessert per fruit, played from a fresh
# installation by the autoplay player, headless (--autoplay --desserts 1 --first-fruit F, seed F + 1),
# each checked by replaying it. Run it when a change to the game legitimately changes play
# (docs/automation.md, "The corpus"), and commit the new files with that change.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_deps
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j4 > build/record-replays.log || { cat build/record-replays.log; exit 1; }
game=./build/release/rolled-treats
fruits=(strawberry mango pineapple mixed-fruit grapes apple)  # the selection's fruit numbers 0 to 5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p tests/replays
rm -f tests/replays/*.jsonl
for f in "${!fruits[@]}"; do
  file=tests/replays/${fruits[$f]}.jsonl
  "$game" --headless --autoplay --seed $((f + 1)) --desserts 1 --first-fruit "$f" --data-dir "$work/$f" \
    --record "$file" > "$work/$f.out"
  "$game" --replay "$file" --data-dir "$work/$f" > "$work/$f.replay" ||
    { echo "FAIL: $file does not replay:"; grep '"Replay: ' "$work/$f.replay"; exit 1; }
  echo "$file: $(grep -o 'Autoplay: dessert 1 done[^"]*' "$work/$f.out"), $(wc -c < "$file") bytes"
done
