#!/usr/bin/env bash
# Builds in Release and prints the game's speed and memory figures:
# micro-benchmarks, then timed headless runs of the main menu and the loading screen, of play, of
# dessert photos and the album, and of every scene; six autoplayed desserts with a photo each at
# 1080x1920 and, on two pinned cores, at 1440x3200, each with a chart of every frame
# (build/bench/charts/frames-SIZE.png); the goals beside their figures; then the web build in headless
# Chromium (bench/web.mjs) where the web toolchain is installed. `./bench.sh web` prints only the web
# figures. BENCH_SEED=N plays the desserts with another seed of the built-in player.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_deps gnuplot-nox xvfb  # the charts; a window for the idle menu where there is no display
# Two of the machine's cores, the last two this shell may run on, for the figures of a phone's two big
# cores (slower than this machine's): the game runs under `taskset` there, its workers with it.
pin_cores() {
  taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' | tail -n 2 | paste -sd, -
}
pinned=(taskset -c "$(pin_cores)")
web_figures() {
  source scripts/web-deps.sh
  if web_have_toolchain; then
    ./web.sh --build-only && node bench/web.mjs
  else
    echo "(no web figures: the web toolchain is not installed; ./web.sh installs it)"
  fi
}
if [ "${1:-}" = web ]; then
  web_figures
  exit
fi
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DRT_BENCH=ON > /dev/null
cmake --build build/bench -j"$(nproc)" > build/bench-build.log || { cat build/bench-build.log; exit 1; }
./build/bench/bench/benchmarks "$@"

game=./build/bench/rolled-treats
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
script='{"cmd":"stats","reset":true}
{"cmd":"wait","seconds":1.6}
{"cmd":"stats","reset":true}
{"cmd":"click","handler":"PrivacyOkay"}
{"cmd":"stats","reset":true}
{"cmd":"wait","seconds":3}
{"cmd":"stats","reset":true}
{"cmd":"click","handler":"PlayBtn"}
{"cmd":"wait_until","scene":"LoadingScene","timeout":2}
{"cmd":"stats","reset":true}
{"cmd":"wait","seconds":3.9}
{"cmd":"stats"}'
figures() {  # label, then the reply lines of the stats commands
  local label=$1; shift
  echo "$label"
  printf '%s\n' "$@" | sed -n 's/.*"reply":\({[^}]*}\).*/  \1/p'
}
run() { printf '%s\n' "$script" | "$game" --headless --draw-every-frame --data-dir "$data" --script - | grep '"reply":{.*"logicMedianMs"'; }
mapfile -t cold < <(run)
mapfile -t warm < <(run)
echo
echo "== Headless runs at 540x960, software renderer (times in ms, memory in MB) =="
figures "Cold start (empty sprite cache): startup" "${cold[0]}"
figures "Warm start (sprites from the disk cache): startup" "${warm[0]}"
figures "Main menu under the opening splash and the privacy notice, 1.6 s" "${warm[1]}"
figures "Main menu, 3 s: engine logic and drawing per frame" "${warm[3]}"
figures "Menu to loading screen (the switch and the scene load)" "${warm[4]}"
figures "Loading screen, 3.9 s (peakRssMb: the whole run through menu and loading)" "${warm[5]}"

# A catching game at full play: fruit every second, the basket swept back and forth, then the
# celebration over the final popup.
play='{"cmd":"pref","set":"Privacy","int":1}
{"cmd":"load","scene":"FruitMiniGame"}
{"cmd":"wait","seconds":1}
{"cmd":"click","handler":"OkBtn"}
{"cmd":"stats","reset":true}'
for i in $(seq 0 59); do
  x=$(awk -v i="$i" 'BEGIN { printf "%.2f", 3.4 * sin(i / 4.0) }')
  play+=$'\n''{"cmd":"press","world":['"$x"',-3.29]}'$'\n''{"cmd":"wait","seconds":0.25}'$'\n''{"cmd":"release"}'
done
play+=$'\n''{"cmd":"stats"}'
mapfile -t played < <(printf '%s\n' "$play" | "$game" --headless --draw-every-frame --data-dir "$data" --script - | grep '"reply":{.*"logicMedianMs"')
figures "Mixed-fruit catching game, 15 s of play" "${played[-1]}"

# Roll making: a finger rubbing syrup over the sheet, one move a frame, against the same scene
# standing still; at the phone's 1080x1920 and at the desktop's 540x960.
paint_run() {  # size
  local s='{"cmd":"pref","set":"Privacy","int":1}
{"cmd":"load","scene":"RollMakingScene"}
{"cmd":"wait","seconds":1}
{"cmd":"click","handler":"SyrupBtn","arg":0}
{"cmd":"wait","seconds":0.5}
{"cmd":"stats","reset":true}
{"cmd":"wait","seconds":4}
{"cmd":"stats","reset":true}
{"cmd":"touch","finger":0,"phase":"began","world":[-2.9,3.9]}'
  for i in $(seq 1 240); do
    local xy
    xy=$(awk -v i="$i" 'BEGIN { printf "%.3f,%.3f", -0.4 + 2.5 * sin(i / 7.0), 2.0 + 1.9 * cos(i / 23.0) }')
    s+=$'\n''{"cmd":"touch","finger":0,"phase":"moved","world":['"$xy"']}'
  done
  s+=$'\n''{"cmd":"stats"}'$'\n''{"cmd":"touch","finger":0,"phase":"ended","world":[0,2]}'
  printf '%s\n' "$s" | "$game" --headless --draw-every-frame --size "$1" --data-dir "$data" --script - | grep '"reply":{.*"logicMedianMs"'
}
for size in 1080x1920 540x960; do
  mapfile -t paint < <(paint_run "$size")
  figures "Roll making at $size, the scene standing still for 4 s" "${paint[1]}"
  figures "Roll making at $size, a finger painting syrup for 240 frames" "${paint[2]}"
done

# Dessert photos: the tap's frames (the photo drawn offscreen on the main thread; its PNG is written
# on a worker) and the flight into the frame, at both sizes; then the album opened on 100 photos, first
# with no thumbnails (the shown one is made from its photo), then with them.
photo='{"cmd":"pref","set":"Privacy","int":1}
{"cmd":"load","scene":"FinalDecorationScene"}
{"cmd":"wait","seconds":0.5}
{"cmd":"click","handler":"DecorationButton","arg":1}
{"cmd":"click","handler":"DoneBtnPress"}
{"cmd":"click","handler":"FinalDoneButtonPress"}
{"cmd":"wait","seconds":1}
{"cmd":"stats","reset":true}
{"cmd":"click","handler":"TakePhoto"}
{"cmd":"stats","reset":true}
{"cmd":"wait","seconds":1.3}
{"cmd":"stats"}
{"cmd":"photos","wait":true}'
for size in 540x960 1080x1920; do
  mapfile -t shot < <(printf '%s\n' "$photo" | "$game" --headless --draw-every-frame --size "$size" --data-dir "$data" --script - |
                      grep -E '"reply":\{.*"logicMedianMs"|Photo taken')
  figures "Dessert photo at $size: $(sed -n 's/.*"text":"\(Photo taken[^"]*\)".*/\1/p' <<< "${shot[1]}"), the tap's two frames" "${shot[2]}"
  figures "Dessert photo at $size: the flight into the frame, 1.3 s" "${shot[3]}"
done
one=$(ls "$data"/photos/dessert-*.png | head -1)
for i in $(seq 1 100); do cp "$one" "$data/photos/dessert-20250101-120000-$i.png"; done
rm -rf "$data/photos/thumbs"
album='{"cmd":"pref","set":"Privacy","int":1}
{"cmd":"load","scene":"MainMenu"}
{"cmd":"wait","seconds":1.6}
{"cmd":"stats","reset":true}
{"cmd":"click","handler":"OpenAlbum"}
{"cmd":"stats","reset":true}
{"cmd":"photos","wait":true}
{"cmd":"click","handler":"CloseAlbum"}
{"cmd":"stats","reset":true}
{"cmd":"click","handler":"OpenAlbum"}
{"cmd":"stats"}'
mapfile -t opened < <(printf '%s\n' "$album" | "$game" --headless --draw-every-frame --data-dir "$data" --script - | grep '"reply":{.*"logicMedianMs"')
figures "Album opened on $(ls "$data"/photos/*.png | wc -l) photos without thumbnails (the one shown is made from its photo)" "${opened[1]}"
figures "Album opened again, the thumbnails there (goal: no frame over 33 ms)" "${opened[3]}"

# Every scene in turn, loaded straight from the last one, cold (an empty disk cache) and warm, at the
# desktop's and a phone's size; then the CPU of an idle main menu in a window (under Xvfb when there
# is no display). "was" is the figure before the sprite pipeline was reworked (cold / warm, or
# software / accelerated; for the start, switch and popup rows, before scene switches were prepared
# ahead), measured the same way on a busy 15-core machine.
field() { sed -n 's/.*"'"$1"'":\([0-9.e+-]*\).*/\1/p' <<< "$2"; }
popup() {  # size, data folder: the menu's frame drawn alone, then under the settings popup's dark layer
  printf '%s\n' '{"cmd":"pref","set":"Privacy","int":1}' '{"cmd":"load","scene":"MainMenu"}' '{"cmd":"wait","seconds":2}' \
    '{"cmd":"stats","reset":true}' '{"cmd":"wait","seconds":1}' '{"cmd":"stats","reset":true}' '{"cmd":"click","handler":"settingPanelOpen"}' \
    '{"cmd":"wait","seconds":1}' '{"cmd":"stats","reset":true}' '{"cmd":"wait","seconds":2}' '{"cmd":"stats"}' |
    "$game" --headless --draw-every-frame --size "$1" --data-dir "$2" --script - | grep '"reply":{.*"logicMedianMs"' | sed -n '2p;4p'
}
scenes=$(ls assets/scenes | sed -n 's/\.json$//p' | grep -v '^Test')
tour() {  # size, data folder: one stats line for the start, then one a scene
  local s='{"cmd":"pref","set":"Privacy","int":1}
{"cmd":"stats","reset":true}'
  for scene in $scenes; do
    s+=$'\n''{"cmd":"load","scene":"'"$scene"'"}'$'\n''{"cmd":"wait","seconds":1}'$'\n''{"cmd":"stats","reset":true}'
  done
  printf '%s\n' "$s" | "$game" --headless --draw-every-frame --size "$1" --data-dir "$2" --script - | grep '"reply":{.*"logicMedianMs"'
}
# Whole desserts by the built-in player, drawn every frame: the stats after the first and the third.
desserts() {  # size, data folder
  printf '%s\n' '{"cmd":"wait_until","log":"Autoplay: dessert 1 done","timeout":900}' '{"cmd":"stats"}' \
    '{"cmd":"wait_until","log":"Autoplay: dessert 3 done","timeout":2000}' '{"cmd":"stats"}' |
    "$game" --headless --autoplay --draw-every-frame --size "$1" --data-dir "$2" --script - | grep '"reply":{.*"logicMedianMs"'
}
windowed() {  # size, data folder, then the game's options
  if [ -n "${DISPLAY:-}" ]; then scripts/idle-cpu.sh "$game" "$@"
  elif command -v xvfb-run > /dev/null; then xvfb-run -a -s "-screen 0 1600x3300x24" scripts/idle-cpu.sh "$game" "$@"
  else echo "n/a (no display; apt-get install xvfb)"; fi
}
for size in 540x960 1080x1920; do
  tourData=$(mktemp -d)
  mapfile -t cold < <(tour "$size" "$tourData")
  mapfile -t warm < <(tour "$size" "$tourData")
  echo
  echo "== Every scene at $size, headless, software renderer (ms, MB; goals for 1080x1920) =="
  printf '%-46s %10s %10s   %s\n' "" cold warm "goal (was)"
  printf '%-46s %10.0f %10.0f   %s\n' "Start" "$(field startupMs "${cold[0]}")" "$(field startupMs "${warm[0]}")" \
    "cold < 200, warm < 100 (was 266 / 55 at 540x960, 327 / 85 at 1080x1920)"
  printf '%-46s %10s %10s   %s\n' "Pictures rasterised at start" "$(field rasterised "${cold[0]}")" "$(field rasterised "${warm[0]}")" \
    "warm 0 (was 3 at 540x960, 2 at 1080x1920)"
  worst=0 worstWarm=0 slow=0 slowWarm=0 peak=0
  i=1
  for scene in $scenes; do
    c=${cold[$i]} w=${warm[$i]}
    # The switch as a child sees it: the screen still from the load to the first frame that shows the
    # scene, the held frames that waited for its pictures (each at most a few ms) summed.
    cl=$(field switchStillMaxMs "$c") wl=$(field switchStillMaxMs "$w")
    printf '%-46s %10.1f %10.1f   slow frames %s / %s, %s pictures held\n' "Switch to $scene, screen still" "$cl" "$wl" \
      "$(field slowFrames "$c")" "$(field slowFrames "$w")" "$(field pictures "$w")"
    worst=$(awk -v a="$worst" -v b="$cl" 'BEGIN { print (a > b ? a : b) }')
    worstWarm=$(awk -v a="$worstWarm" -v b="$wl" 'BEGIN { print (a > b ? a : b) }')
    slow=$((slow + $(field slowFrames "$c"))) slowWarm=$((slowWarm + $(field slowFrames "$w")))
    peak=$(awk -v a="$peak" -v b="$(field peakRssMb "$c")" -v d="$(field peakRssMb "$w")" 'BEGIN { m = a > b ? a : b; print (m > d ? m : d) }')
    i=$((i + 1))
  done
  printf '%-46s %10.1f %10.1f   %s\n' "Longest still of any switch" "$worst" "$worstWarm" "< 33 (before, the longest single frame was shown here)"
  printf '%-46s %10s %10s   %s\n' "Frames over 33 ms, all switches" "$slow" "$slowWarm" "0 (was 3 / 0 at 540x960, 12 / 0 at 1080x1920)"
  mapfile -t menu < <(popup "$size" "$tourData")
  printf '%-46s %10.2f %10.2f   %s\n' "Menu frame drawn alone, under settings popup" "$(field drawMedianMs "${menu[0]}")" \
    "$(field drawMedianMs "${menu[1]}")" "popup no dearer (was 0.73 / 1.44 at 540x960, 3.0 / 5.9 at 1080x1920)"
  printf '%-46s %10.0f %10s   %s\n' "Peak memory over all scenes" "$peak" "" \
    "< 150 (was 119 at 540x960, 376 at 1080x1920; before pictures were given back 250 / 195 at 1080x1920)"
  printf '%-46s %10s %10s   %s\n' "Disk cache after the tour (MB)" "$(du -sm "$tourData" | cut -f1)" "" \
    "< 64, its bound (was 57 and 225 uncompressed and unbounded)"
  mapfile -t played < <(desserts "$size" "$tourData")
  printf '%-46s %10.0f %10.0f   %s\n' "Peak memory, one dessert / three (MB)" "$(field peakRssMb "${played[0]}")" \
    "$(field peakRssMb "${played[1]}")" "< 150, the same after every dessert"
  printf '%-46s %10.0f %10.0f   %s\n' "Memory held after one dessert / three (MB)" "$(field rssMb "${played[0]}")" \
    "$(field rssMb "${played[1]}")" "the same (pictures held: $(field pictures "${played[0]}") / $(field pictures "${played[1]}"))"
  printf '%-46s %10s %10s   %s\n' "Idle menu in a window, % of a core" "$(windowed "$size" "$tourData" --software)" \
    "$(windowed "$size" "$tourData")" "< 25; --software, then accelerated (was 96 / 54 at 540x960, 206 / 146 at 1080x1920;"
  printf '%-46s %10s %10s   %s\n' "" "" "" " before idle frames 23 / 45 and 92 / 174; under Xvfb accelerated is the software renderer)"
  rm -rf "$tourData"
done

# Every scene at play: six autoplayed desserts (one of each fruit) from a fresh installation, drawn
# every frame, a photo taken in each; one stats line a scene visit, reset one frame into the next
# scene, so each visit's figures end with its switch to the next scene (the frame that loads it and
# the first that shows it). The photo's tap is a visit of its own. The player's seed is fixed: the
# same tour every run.
autoplay_tour() {  # size, then the command to run the game under (taskset), if any
  local size=$1; shift
  local games=(StrawbarryMiniGame "" PineAppleMiniGame FruitMiniGame GrapesMiniGame AppleMiniGame)
  local order=(FruitsSelectionScene) s='{"cmd":"stats","reset":true}'
  local mark='{"cmd":"scene"}'$'\n''{"cmd":"stats","reset":true,"times":true}'
  for f in 0 1 2 3 4 5; do
    [ -n "${games[$f]}" ] && order+=("${games[$f]}")
    order+=(MixingScene RollMakingScene CardsMatchMiniGame CupDecorationScene FinalDecorationScene FruitsSelectionScene)
  done
  for scene in "${order[@]}"; do
    for stop in LoadingScene "$scene"; do
      s+=$'\n''{"cmd":"wait_until","scene":"'"$stop"'","timeout":600}'$'\n''{"cmd":"wait","frames":1}'$'\n'"$mark"
    done
    # The photo once the camera shows; the photos command's reply marks the tap's visit.
    [ "$scene" = FinalDecorationScene ] &&
      s+=$'\n''{"cmd":"wait_until","object":"PhotoBtn","active":true,"timeout":600}'$'\n''{"cmd":"photos"}'$'\n''{"cmd":"stats","reset":true,"times":true}'$'\n''{"cmd":"click","handler":"TakePhoto"}'$'\n''{"cmd":"wait","frames":1}'$'\n'"$mark"
  done
  local tourData
  tourData=$(mktemp -d)
  printf '%s\n' "$s" | "$@" "$game" --headless --autoplay --draw-every-frame --seed "$tour_seed" --size "$size" \
    --data-dir "$tourData" --script - | grep '"reply":\("[A-Za-z]*"\|{"files"\|{.*"logicMedianMs"\)\|"error":' ||
    true  # a player stuck ends the run early: the table says so
  rm -rf "$tourData"
}
# The tour's table, its chart (charts/frames-SIZE.png) and its totals (build/bench/tour-SIZE.txt).
tour_figures() {  # size, heading, then the command to run the game under
  local size=$1 heading=$2; shift 2
  local dat=build/bench/tour-$size.dat png=build/bench/charts/frames-$size.png
  mkdir -p build/bench/charts
  echo
  echo "== Every scene at play at $size$heading, software renderer: six autoplayed desserts (ms, MB) =="
  autoplay_tour "$size" "$@" | awk -v dat="$dat" -v sum="build/bench/tour-$size.txt" -f bench/tour.awk
  gnuplot -e "dat='$dat'; blocks=$(tour_total "$size" visits); png='$png'; heading='Every frame of six autoplayed desserts at $size$heading'" \
    bench/frames.gp
  echo "Chart of every frame: $png"
}
tour_total() { sed -n "s/^$2 //p" "build/bench/tour-$1.txt"; }  # size, key
tour_seed=${BENCH_SEED:-2}
tour_figures 1080x1920 "" env
tour_figures 1440x3200 ", two cores (${pinned[*]})" "${pinned[@]}"

# The goals, each beside its figure: today's high-end phone's screen on two pinned cores.
start_ms() {  # data folder, then the command to run the game under
  local data=$1; shift
  echo '{"cmd":"stats"}' | "$@" "$game" --headless --draw-every-frame --size 1440x3200 --data-dir "$data" --script - |
    sed -n 's/.*"reply":{.*"startupMs":\([0-9.e+-]*\).*/\1/p'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
goal() {  # figure, measured, unit, most (the goal: below it), and how the goal reads if not "< most"
  awk -v f="$1" -v m="$2" -v u="$3" -v g="$4" -v shown="${5:-< $4}" 'BEGIN {
    if (m == "") { printf "%-62s %10s %8s   not measured\n", f, "-", shown; exit }
    v = m == int(m) ? sprintf("%d", m) : sprintf("%.1f", m)
    miss = m - g + (shown == "< " g ? 0 : 1)
    printf "%-62s %10s %8s   %s\n", f, v " " u, shown, (m + 0 < g + 0 ? "met" : sprintf("missed by %.*f %s", miss == int(miss) ? 0 : 1, miss, u)) }'
}
goalData=$(mktemp -d)
colds=() warms=()
for _ in 1 2 3; do
  rm -rf "$goalData" && mkdir -p "$goalData"
  colds+=("$(start_ms "$goalData" "${pinned[@]}" | xargs printf '%.0f')")
  warms+=("$(start_ms "$goalData" "${pinned[@]}" | xargs printf '%.0f')")
done
echo
echo "== Goals: 1440x3200 on two cores (${pinned[*]}), 1080x1920 on a free core =="
printf '%-62s %10s %8s   %s\n' figure measured goal ""
goal "Cold start, 1440x3200, two cores (median of ${colds[*]})" "$(printf '%s\n' "${colds[@]}" | median)" ms 150
goal "Warm start, 1440x3200, two cores (median of ${warms[*]})" "$(printf '%s\n' "${warms[@]}" | median)" ms 60
goal "Frames over 33 ms, six desserts, 1440x3200, two cores" "$(tour_total 1440x3200 over)" "" 1 0
goal "Longest frame (held frames with it), same run" "$(tour_total 1440x3200 still)" ms 33
goal "Longest scene switch (load to first frame shown), same run" "$(tour_total 1440x3200 switch)" ms 33
goal "Photo tap's frames, same run" "$(tour_total 1440x3200 photo)" ms 33
goal "Peak memory, same run" "$(tour_total 1440x3200 peak | xargs printf '%.0f')" MB 150
goal "Drawing p99, worst scene ($(tour_total 1080x1920 drawScene)), 1080x1920" "$(tour_total 1080x1920 draw)" ms 6
goal "Idle menu in a window, 1440x3200, % of a core" "$(windowed 1440x3200 "$goalData")" % 5
[ "$(tour_total 1440x3200 errors)" = 0 ] || echo "The tour at 1440x3200 did not end: its figures are of the desserts it played."
rm -rf "$goalData"

# What the languages' fonts add to the game's assets: the Noto fonts cut down to the string table.
echo
echo "== Fonts =="
fonts_total=0
for f in "$(dirname "$game")"/assets/fonts/*.ttf "$(dirname "$game")"/assets/fonts/*.otf; do
  printf "%-44s %8d bytes\n" "$(basename "$f")" "$(stat -c %s "$f")"
  case "$(basename "$f")" in Comfortaa*) ;; *) fonts_total=$((fonts_total + $(stat -c %s "$f"))) ;; esac
done
printf "%-44s %8d bytes\n" "Added by the languages' fonts" "$fonts_total"

# The mini-games' difficulty: the built-in player's child style (unaimed taps at a child's pace) and
# its aiming style, 30 seeds each.
echo
echo "== Mini-games: wins over 30 seeds (seconds from the scene's start to the outcome) =="
scripts/minigame-odds.sh "$game"

web_figures
