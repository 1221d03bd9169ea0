#!/bin/bash
# How often the program's threads wake while nobody uses it: starts it under
# Xvfb with openbox, stirs the banner, moves the mouse away, waits for the
# water to calm down, then counts each thread's context switches (voluntary
# and involuntary, from /proc/<pid>/task/<tid>/status) over a span of
# seconds. Three scenes: the plain idle window; the music paused by its
# button, with SDL on its dummy sound driver so that the music's threads
# exist; and the same with the music playing, for comparison (playing is
# work, and wakes by design).
#
#   bash bench/idle_wakeups.sh [program] [seconds]
#
# program defaults to build/run/quorvexa, seconds to 10. Goal when calm: the
# GUI thread at most 2 wake-ups a second, and no other thread above that
# without work to do. Needs xvfb-run, openbox and xdotool.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$here/build/run/quorvexa}")
span=${2:-10}

if [ -z "${QV_WAKEUPS_INNER:-}" ]; then
  export QV_WAKEUPS_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$program" "$span"
fi

openbox >/dev/null 2>&1 &
wm=$!
scratch=$(mktemp -d)
trap 'kill $wm 2>/dev/null; rm -rf "$scratch"' EXIT
sleep 1

# Sum of both kinds of switches per thread: "tid name count".
switches() {
  local pid=$1 task
  for task in /proc/"$pid"/task/*; do
    local tid=${task##*/}
    local count
    count=$(awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null || echo 0)
    printf '%s %s %s\n' "$tid" "$(tr ' ' '_' <"$task/comm" 2>/dev/null || echo gone)" "$count"
  done
}

# scene <title> <click the music button: yes|no> [environment...]
scene() {
  local title=$1 click=$2
  shift 2
  local data="$scratch/data-$RANDOM" work="$scratch/work-$RANDOM"
  mkdir -p "$data" "$work"
  (cd "$work" && exec env QUORVEXA_DATA_DIR="$data" "$@" "$program" >/dev/null 2>&1) &
  local pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --name '^Quorvexa$' | head -n1)
  sleep 2
  # Window coordinates: the menu bar (about 24 pixels), then the banner
  # (100 pixels high) and the music button at (600, 104) below it.
  for step in $(seq 0 20); do
    xdotool mousemove --window "$window" $((100 + step * 30)) 70
  done
  if [ "$click" = yes ]; then
    xdotool mousemove --window "$window" 650 148 click 1
    sleep 1
    grep -q 'music=false' "$data/settings.ini" || echo "(the click did not reach the music button)"
  fi
  xdotool mousemove 1270 1010
  # The stir dies out within a few seconds, the caret rests after ten.
  sleep 12
  switches "$pid" >"$scratch/before"
  sleep "$span"
  switches "$pid" >"$scratch/after"
  echo "== $title: wake-ups per second over ${span} s"
  awk -v span="$span" -v pid="$pid" '
    NR == FNR { before[$1] = $3; next }
    { delta = $3 - ($1 in before ? before[$1] : 0)
      printf "  %-8s %-18s %8.1f%s\n", $1, $2, delta / span, ($1 == pid ? "  <- GUI thread (goal <= 2)" : "") }
  ' "$scratch/before" "$scratch/after"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

scene "idle window" no
scene "music paused (SDL dummy driver)" yes SDL_AUDIODRIVER=dummy
scene "music playing (SDL dummy driver), for comparison" no SDL_AUDIODRIVER=dummy
