#!/usr/bin/env bash
# Plays the first level in a window as a person would, through the X server's mouse alone
# (xdotool: presses, drags in small steps with pauses, six or seven taps a second in the fight),
# and records the input the game saw:   scripts/record-playthrough.sh [RECORDING] [SEED] [win|lose]
# To win it takes the helping gate of each pair and taps through the fight and the charge; to
# lose it takes the harming ones and comes to the fight without arms.
# It runs the game on its own Xvfb display at the window's default place and size, as a new
# player (a fresh data folder), with the fixed frame time a replay needs. The recording replays
# with the same seed and frame time:
#   chimera --replay RECORDING --seed SEED --dt 0.0166667 --data-dir FRESH
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
recording="$(realpath -m "${1:-$root/tests/data/level1-win.txt}")"
seed="${2:-7}"
outcome="${3:-win}"
case "$outcome" in
  win) ended=level_completed ;;
  lose) ended=level_failed ;;
  *) echo "record: the outcome is win or lose, not $outcome" >&2; exit 2 ;;
esac
chimera="${CHIMERA:-$root/build/dev/chimera}"
display="${RECORD_DISPLAY:-:7}"

"$root/scripts/setup.sh"
command -v xdotool >/dev/null || { echo "record: xdotool is missing" >&2; exit 1; }
[ -x "$chimera" ] || { echo "record: build first ($chimera is missing)" >&2; exit 1; }

work="$(mktemp -d)"
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -p "$work/data" "$(dirname "$recording")"
"$chimera" --record "$recording" --dt 0.0166667 --seed "$seed" --data-dir "$work/data" --mute \
  --sdk-log "$work/sdk.log" >"$work/game.log" 2>&1 &
game=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^Chimera$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "record: the game's window did not appear" >&2; cat "$work/game.log" >&2; exit 1; }

# Window coordinates in pixels from its top-left corner.
at() { xdotool mousemove --window "$window" "$1" "$2"; }
press() { xdotool mousedown 1; }
release() { xdotool mouseup 1; }
tap() {
  at "$1" "$2"; sleep 0.25; press; sleep 0.12; release; sleep "${3:-1.2}"
}
drag() {  # from x1 y1 to x2 y2 in steps, then a pause
  local steps=16
  at "$1" "$2"; sleep 0.3; press; sleep 0.3
  for i in $(seq 1 $steps); do
    at $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps)); sleep 0.04
  done
  sleep 0.3; release; sleep "${5:-1}"
}
taps() {  # count taps around x y at a person's pace: about six and a half a second
  for i in $(seq 1 "$1"); do
    at $(($2 + i % 3 * 8)) $(($3 + i % 2 * 10)); press; sleep 0.07; release; sleep 0.08
  done
}

sleep 2.5
tap 270 865 1.5  # Claim! the first reveal
tap 270 865 1.5  # Claim! the second
tap 270 495 2.2  # the middle torso
drag 88 610 242 485   # a leg onto its slot
drag 328 610 295 485  # the other leg
tap 270 857 2.2       # Next
drag 92 635 220 450   # an arm
drag 328 635 320 450  # the other arm
tap 270 857 2.2       # Next
drag 198 665 270 382  # a head
tap 270 857 2.2       # Next
drag 168 700 270 430  # a horn on the body
drag 370 695 240 460  # an eye
tap 270 857 2.2       # Next
tap 270 855 0.8       # Run!
if [ "$outcome" = win ]; then
  # Steer for the helping gate of each pair: left, right, left, right, left.
  drag 270 580 120 580 2.2
  drag 120 580 420 580 1.7
  drag 420 580 120 580 1.7
  drag 120 580 420 580 1.7
  drag 420 580 120 580 4.5
  taps 40 260 500  # the fight, some six seconds
  taps 24 260 580  # charging the final punch, through its three seconds
else
  # Steer for the harming gate of each pair: right, left, right, left, right.
  drag 270 580 420 580 2.2
  drag 420 580 120 580 1.7
  drag 120 580 420 580 1.7
  drag 420 580 120 580 1.7
  drag 120 580 420 580 4.5
  taps 20 260 500  # an armless creature loses at the first punch
fi
for _ in $(seq 200); do
  grep -q "$ended" "$work/sdk.log" 2>/dev/null && break
  sleep 0.1
done
grep -q "$ended" "$work/sdk.log" || { echo "record: the level did not end in a $outcome" >&2; cat "$work/game.log" >&2; exit 1; }
grep -h "^Move" "$work/game.log" || true
sleep 3
kill "$game"
wait "$game" || true
game=""
echo "record: $(($(wc -l <"$recording") - 1)) frames in $recording (seed $seed)"
