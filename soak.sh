#!/usr/bin/env bash
# A long headless run in the Release build that fails on a leak or a console error.
#   ./soak.sh [N] [--draw]   N autoplayed desserts (default 100); --draw also draws every frame
#                            (software renderer, 540x960), so frame times include drawing. Undrawn
#                            frames still pick their pictures, so memory is a device's.
# Per dessert: peak and current memory, the longest still (a frame with the held frames that waited for
# its pictures) and the frames over 33 ms, and a chart of the memory, build/release/charts/soak-memory.png. Fails (status 1)
# when memory at the end of the last dessert is more than 5 % above its level after the tenth, when
# any console error appears, or when the game exits with another status than 0.
#
#   ./soak.sh --monkey [EVENTS] [SCENE...]
#       the driver's monkey (docs/automation.md) in every scene of tests/e2e/MonkeyTest.cpp, or in the
#       scenes named, EVENTS events each (default 100000), four scenes at a time, then the autoplay player
#       finishing the scene. Per scene: events, crashes, stuck states, console errors. Each run is recorded;
#       the recording of a run that crashed or got stuck is kept, and `rolled-treats --replay FILE` plays it
#       again. SOAK_SEED=N seeds the monkey (default 1). Fails (status 1) on any crash or stuck state.
#   ./soak.sh --monkey-dessert [EVENTS] [RUNS]
#       RUNS runs (default 4, seeds 1 to RUNS), each through 24 scenes of desserts: in every scene the
#       monkey, EVENTS events (default 4000) staying in it, then the autoplay player finishing it. Per run:
#       the scenes, crashes, stuck states (the scene the player could not finish) and the recording kept.
#   ./soak.sh --fuzz [SECONDS] [TARGET...]
#       every libFuzzer target of fuzz/ (or those named) for SECONDS each (default 60), from its corpus in
#       tests/fuzz/corpus/TARGET/, under AddressSanitizer and UBSan (clang build in build/fuzz), several
#       targets at a time on half the cores. An input (up to 64 KB) may take at most 10 s and 2 GB. Per
#       target: executions, findings, seconds. A crashing, hanging or leaking input is kept in tests/fuzz/crashes/TARGET/;
#       once mended, move it to tests/fuzz/regressions/TARGET/, which ./test.sh replays. Fails (status 1)
#       on any finding.
#   ./soak.sh --tsan
#       one dessert under ThreadSanitizer (GCC build in build/tsan): the player through the scenes of a
#       dessert with the app sent to the background and back between them, two photos (one of them saved
#       while the app is away), then the album reading them back. tests/tsan.supp silences the reports
#       inside libSDL2's own pixel-format list (SDL is not instrumented); any other report, or another
#       exit status than 0, fails (status 1).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_deps gnuplot-nox  # the memory chart

mode=autoplay count=100 draw=(--pick-undrawn)
if [ "${1:-}" = --tsan ]; then
  mode=tsan
  set --
elif [ "${1:-}" = --fuzz ]; then
  mode=fuzz
  shift
  [[ ${1:-} =~ ^[0-9]+$ ]] && { count=$1; shift; } || count=60
  fuzz_targets=("$@")
  set --
elif [ "${1:-}" = --monkey-dessert ]; then
  mode=monkey_dessert
  [[ ${2:-} =~ ^[0-9]+$ ]] && count=$2 || count=4000
  [[ ${3:-} =~ ^[0-9]+$ ]] && runs=$3 || runs=4
  set --
elif [ "${1:-}" = --monkey ]; then
  mode=monkey
  shift
  [[ ${1:-} =~ ^[0-9]+$ ]] && { count=$1; shift; } || count=100000
  monkey_scenes=("$@")
  set --
fi
for a in "$@"; do
  case "$a" in
    --draw) draw=(--draw-every-frame) ;;
    ''|*[!0-9]*) echo "usage: ./soak.sh [N] [--draw] | --monkey [EVENTS] [SCENE...] | --monkey-dessert [EVENTS] [RUNS] | --fuzz [SECONDS] [TARGET...]" >&2; exit 2 ;;
    *) count=$a ;;
  esac
done

# One target for SECONDS: libFuzzer from a scratch corpus seeded with the saved one (what it finds
# stays out of the tree). Prints one line: target, runs, executions, findings, seconds.
fuzz_target() {
  local target=$1 seconds=$2 out=$3 bin=$4
  local work="$out/$target" kept="tests/fuzz/crashes/$target" status=0
  mkdir -p "$work/corpus" "$work/findings"
  local start=$SECONDS
  # -close_fd_mask=1: the driver target's game prints its JSON lines to stdout.
  # Inputs up to 64 KB: enough to nest past any depth bound, still quick to mutate.
  "$bin/fuzz_$target" "$work/corpus" "tests/fuzz/corpus/$target" -dict=fuzz/json.dict -max_total_time="$seconds" \
    -max_len=65536 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 -close_fd_mask=1 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" > "$work/log" 2>&1 || status=$?
  local execs findings
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  findings=$(find "$work/findings" -type f | wc -l)
  if [ "$findings" -gt 0 ]; then
    mkdir -p "$kept"
    cp "$work/findings"/* "$kept/"
    cp "$work/log" "$kept/log.txt"
  elif [ "$status" -ne 0 ]; then
    findings=1  # died without leaving its input: the log says why
    mkdir -p "$kept" && cp "$work/log" "$kept/log.txt"
  fi
  printf '%-12s %12s %9s %8s  %s\n' "$target" "${execs:-?}" "$findings" "$((SECONDS - start))" \
    "$([ "$findings" -gt 0 ] && echo "$kept" || echo -)"
}

fuzz_soak() {
  command -v clang++ > /dev/null || { echo "The fuzz targets need clang++ (scripts/deps.sh installs it)"; exit 1; }
  CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRT_FUZZ=ON > /dev/null
  cmake --build build/fuzz -j"$(nproc)" > build/fuzz-build.log 2>&1 || { cat build/fuzz-build.log; exit 1; }
  [ ${#fuzz_targets[@]} -eq 0 ] && mapfile -t fuzz_targets < <(ls tests/fuzz/corpus)
  local out jobs
  out=$(mktemp -d /tmp/rt-fuzz-XXXXXX)
  jobs=$(( $(nproc) / 2 )); [ "$jobs" -lt 1 ] && jobs=1
  echo "== Fuzzing: ${#fuzz_targets[@]} targets, $count s each, $jobs at a time; work in $out =="
  printf '%-12s %12s %9s %8s  %s\n' target executions findings seconds kept
  export -f fuzz_target
  export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:suppressions=$PWD/tests/lsan.supp"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  printf '%s\n' "${fuzz_targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_target "$@"' _ {} "$count" "$out" "$PWD/build/fuzz/fuzz" |
    tee "$out/table"
  if awk '$3 != 0 { bad = 1 } END { exit !bad }' "$out/table"; then echo "FAIL: findings kept in tests/fuzz/crashes/"; exit 1; fi
  rm -rf "$out"
  echo "PASS"
  exit 0
}
[ "$mode" = fuzz ] && fuzz_soak

# The TSan run's script: background trips between scenes, photos, the album.
tsan_script() {
  local away='{"cmd":"app","state":"background"}'$'\n''{"cmd":"wait","frames":5}'$'\n''{"cmd":"app","state":"foreground"}'
  echo '{"cmd":"pref","set":"Privacy","int":1}'
  echo '{"cmd":"wait","seconds":1.6}'
  for _ in $(seq 1 8); do
    echo '{"cmd":"autoplay","scene":true,"timeout":300}'
    echo "$away"
  done
  echo '{"cmd":"load","scene":"FinalDecorationScene"}'
  echo '{"cmd":"wait","seconds":0.5}'
  echo '{"cmd":"click","handler":"DecorationButton","arg":1}'
  echo '{"cmd":"click","handler":"DoneBtnPress"}'
  echo '{"cmd":"click","handler":"FinalDoneButtonPress"}'
  echo '{"cmd":"wait","seconds":1}'
  echo '{"cmd":"click","handler":"TakePhoto"}'
  echo "$away"
  echo '{"cmd":"wait","seconds":1.3}'
  echo '{"cmd":"click","handler":"BiteEatBtn"}'
  echo '{"cmd":"click","handler":"TakePhoto"}'
  echo '{"cmd":"wait","seconds":1.3}'
  echo '{"cmd":"photos","wait":true}'
  echo '{"cmd":"load","scene":"MainMenu"}'
  echo '{"cmd":"wait","seconds":1.6}'
  echo '{"cmd":"click","handler":"OpenAlbum"}'
  echo "$away"
  echo '{"cmd":"click","handler":"AlbumOlder"}'
  echo '{"cmd":"wait","seconds":0.5}'
}

tsan_soak() {
  cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRT_TSAN=ON > /dev/null
  cmake --build build/tsan -j"$(nproc)" --target rolled-treats > build/tsan-build.log 2>&1 || { cat build/tsan-build.log; exit 1; }
  local status=0 reports photos data out
  data=$(mktemp -d) out=$(mktemp -d)
  trap 'rm -rf "$data" "$out"' EXIT
  out="$out/run"
  echo "== ThreadSanitizer: a dessert with photos and background trips =="
  tsan_script | TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=0:exitcode=66" \
    ./build/tsan/rolled-treats --headless --seed 3 --data-dir "$data" --script - > "$out" 2> "$out.tsan" || status=$?
  reports=$(grep -c '^WARNING: ThreadSanitizer' "$out.tsan" || true)
  photos=$(grep -c '"text":"Photo saved' "$out" || true)
  echo "scenes: $(grep -c '"reply":true' "$out" || true) replies true, photos saved: $photos, TSan reports: $reports, status: $status"
  if [ "$reports" -gt 0 ] || [ "$status" -ne 0 ]; then
    grep -A30 '^WARNING: ThreadSanitizer' "$out.tsan" | head -n 120
    echo "FAIL: ThreadSanitizer reports or exit status $status"
    exit 1
  fi
  echo "PASS"
  exit 0
}
[ "$mode" = tsan ] && tsan_soak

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

# The scenes of the monkey test: tests/e2e/MonkeyTest.cpp's kScenes.
scenes_of_the_monkey_test() {
  sed -n '/kScenes\[\] = {/,/};/p' tests/e2e/MonkeyTest.cpp | grep -o '"[A-Za-z]*"' | tr -d '"'
}

# One scene: the monkey, staying in it, then the autoplay player finishing it (it is stuck if the
# player cannot). Prints one line: scene, events, crashes, stuck, console errors, seconds, and the
# recording kept (or -).
monkey_scene() {
  local scene=$1 events=$2 out=$3 game=$4
  local data="$out/$scene" rec="$out/$scene.jsonl" log="$out/$scene.out"
  mkdir -p "$data"
  local start=$SECONDS status=0 finish='{"cmd":"autoplay","scene":true,"timeout":300}'
  # The test scene of the paint canvas is no part of a dessert: no player finishes it.
  [ "$scene" = TestPaintCanvas ] && finish='{"cmd":"scene"}'
  printf '%s\n' '{"cmd":"pref","set":"Privacy","int":1}' \
    '{"cmd":"global","name":"SceneName","string":"FruitsSelectionScene"}' \
    "{\"cmd\":\"load\",\"scene\":\"$scene\"}" \
    "{\"cmd\":\"monkey\",\"events\":$events,\"seed\":${SOAK_SEED:-1},\"scene\":\"$scene\",\"multitouch\":true}" \
    '{"cmd":"wait","seconds":1}' "$finish" > "$data/script.jsonl"
  timeout 3600 "$game" --headless --data-dir "$data" --record "$rec" --script "$data/script.jsonl" > "$log" 2>&1 ||
    status=$?
  local done crashes=0 stuck=0 errors
  done=$(sed -n 's/.*"reply":{[^}]*"events":\([0-9]*\).*"line":4}.*/\1/p' "$log")
  errors=$(grep -c '"level":"error"' "$log" || true)
  [ "$status" -ne 0 ] && crashes=1
  if [ "$crashes" -eq 0 ] && grep -q '"error":.*"line":6}' "$log"; then stuck=1; fi
  if [ "$crashes" -eq 0 ] && [ "$stuck" -eq 0 ]; then rm -rf "$data" "$rec"; rec="-"; fi
  printf '%-22s %9s %8s %6s %7s %8s  %s\n' "$scene" "${done:-?}" "$crashes" "$stuck" "$errors" "$((SECONDS - start))" "$rec"
}

monkey_soak() {
  [ ${#monkey_scenes[@]} -eq 0 ] && mapfile -t monkey_scenes < <(scenes_of_the_monkey_test)
  local runs
  runs=$(mktemp -d /tmp/rt-soak-XXXXXX)
  echo "== Soak: the monkey, $count events in each of ${#monkey_scenes[@]} scenes (seed ${SOAK_SEED:-1}); runs in $runs =="
  printf '%-22s %9s %8s %6s %7s %8s  %s\n' scene events crashes stuck errors seconds recording
  export -f monkey_scene
  printf '%s\n' "${monkey_scenes[@]}" | xargs -P 4 -I{} bash -c 'monkey_scene "$@"' _ {} "$count" "$runs" "$game" |
    tee "$out"
  if awk '$3 > 0 || $4 > 0 { bad = 1 } END { exit !bad }' "$out"; then echo "FAIL: crashes or stuck states"; exit 1; fi
  echo "PASS"
  exit 0
}
# One run through desserts: the monkey in each scene it comes to, then the player finishing it.
monkey_dessert_run() {
  local seed=$1 events=$2 out=$3 game=$4
  local data="$out/run-$seed" rec="$out/run-$seed.jsonl" log="$out/run-$seed.out" status=0
  mkdir -p "$data"
  { echo '{"cmd":"pref","set":"Privacy","int":1}'
    for i in $(seq 1 24); do
      echo "{\"cmd\":\"monkey\",\"events\":$events,\"seed\":$((seed * 100 + i)),\"stay\":true,\"multitouch\":true}"
      echo '{"cmd":"autoplay","scene":true,"timeout":300}'
    done; } > "$data/script.jsonl"
  timeout 3600 "$game" --headless --seed "$seed" --data-dir "$data" --record "$rec" --script "$data/script.jsonl" > "$log" 2>&1 ||
    status=$?
  local crashes=0 stuck scenes
  [ "$status" -ne 0 ] && crashes=1
  stuck=$(sed -n 's/.*"error":"autoplay stuck in \([A-Za-z]*\)".*/\1/p' "$log" | head -n 1)
  # The replies true: the settings line's and one for every scene the player finished.
  scenes=$(($(grep -c '"reply":true' "$log" || true) - 1))
  if [ "$crashes" -eq 0 ] && [ -z "$stuck" ]; then rm -rf "$data" "$rec"; rec="-"; fi
  printf '%6s %8s %8s %-22s  %s\n' "$seed" "$scenes" "$crashes" "${stuck:--}" "$rec"
}

monkey_dessert_soak() {
  local out
  out=$(mktemp -d /tmp/rt-soak-XXXXXX)
  echo "== Soak: $runs runs through desserts, the monkey $count events in each scene; runs in $out =="
  printf '%6s %8s %8s %-22s  %s\n' seed finished crashes "stuck in" recording
  export -f monkey_dessert_run
  seq 1 "$runs" | xargs -P 4 -I{} bash -c 'monkey_dessert_run "$@"' _ {} "$count" "$out" "$game" | tee "$out/table"
  if awk '$3 > 0 || $4 != "-" { bad = 1 } END { exit !bad }' "$out/table"; then echo "FAIL: crashes or stuck states"; exit 1; fi
  echo "PASS"
  exit 0
}
[ "$mode" = monkey ] && monkey_soak
[ "$mode" = monkey_dessert ] && monkey_dessert_soak

field() { sed -n 's/.*"'"$1"'":\([0-9.e+-]*\).*/\1/p' <<< "$2"; }
status=0
"${mode}_run" > "$out" || status=$?
drawnNote=$([ "${draw[0]}" = --draw-every-frame ] && echo ", drawn every frame" || echo ", pictures picked undrawn")
echo "== Soak: $count autoplayed desserts, headless$drawnNote (ms, MB) =="
# Longest still: the longest the screen showed one picture, a frame with the held frames that waited
# for its pictures, a scene load with the frame that first shows the scene.
printf '%8s %10s %10s %14s %16s\n' dessert "peak RSS" RSS "longest still" "frames > 33 ms"
mapfile -t ends < <(grep '"reply":{.*"rssMb"' "$out" | tail -n +2)
i=0
memory=build/release/soak-memory.dat chart=build/release/charts/soak-memory.png
mkdir -p build/release/charts
: > "$memory"
for line in "${ends[@]}"; do
  i=$((i + 1))
  printf '%8d %10.1f %10.1f %14.1f %16d\n' "$i" "$(field peakRssMb "$line")" "$(field rssMb "$line")" \
    "$(field stillMaxMs "$line")" "$(field slowFrames "$line")" | tee -a "$memory"
done
if [ "$i" -gt 0 ]; then
  gnuplot -e "dat='$memory'; png='$chart'; heading='Memory over $i autoplayed desserts, headless$drawnNote'" bench/memory.gp
  echo "Chart of memory per dessert: $chart"
fi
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
