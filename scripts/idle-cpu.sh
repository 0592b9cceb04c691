#!/usr/bin/env bash
# Prints the percent of one core the game takes over 4 s of its main menu in a window.
# Usage: idle-cpu.sh GAME SIZE DATA_DIR [--software]
game=$1 size=$2 data=$3
shift 3
"$game" --size "$size" --data-dir "$data" "$@" > /dev/null 2>&1 &
pid=$!
sleep 2
t0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
sleep 4
t1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
kill "$pid"
wait "$pid" 2> /dev/null
awk -v a="$t0" -v b="$t1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.0f", (b - a) / hz / 4 * 100 }'
