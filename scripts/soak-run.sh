#!/usr/bin/env bash
# One soak run: plays ATTEMPTS attempts of the autoplay (won and lost in turn) with one renderer
# and checks what a long session must keep: no crash, no sanitizer report, every body finite and
# inside its level (the autoplay checks that each frame and fails naming the body), the same
# number of objects kept across every reload, and, past attempt 50, no more than 2 MB of resident
# memory beyond the highest it reached by attempt 50.
#
#   scripts/soak-run.sh CHIMERA ATTEMPTS null|offscreen [LOG]
#
# Prints one line of figures and exits 0 when every check holds, 1 otherwise.
set -uo pipefail
if [[ $# -lt 3 ]]; then
  echo "usage: $0 CHIMERA ATTEMPTS null|offscreen [LOG]" >&2
  exit 2
fi
chimera="$1" attempts="$2" renderer="$3"
case "$renderer" in
  null) renderer_option=--null-renderer ;;
  offscreen) renderer_option=--headless ;;
  *)
    echo "$0: the renderer is null or offscreen, not '$renderer'" >&2
    exit 2
    ;;
esac
if ! [[ "$attempts" =~ ^[1-9][0-9]*$ ]]; then
  echo "$0: ATTEMPTS is a whole number above 0, not '$attempts'" >&2
  exit 2
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
log="${4:-$data/soak.log}"
mkdir -p "$(dirname "$log")"

# The sanitizer build reads these; other builds ignore them. The presets' own settings win.
sanitizers="$(cd "$(dirname "$0")/.." && pwd)/tests/sanitizer/lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$sanitizers:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

started=$SECONDS
"$chimera" "$renderer_option" --autoplay --attempts "$attempts" --outcome mixed --data-dir "$data" \
  --sdk-delay 0 >"$log" 2>&1
status=$?
seconds=$((SECONDS - started))

failures=()
crashes=0
if ((status >= 128)); then
  crashes=1
  failures+=("ended by signal $((status - 128))")
elif ((status != 0)); then
  failures+=("exit status $status")
fi
reports=$(grep -cE 'ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:' "$log")
((reports > 0)) && failures+=("$reports sanitizer report(s): $(grep -m1 -E 'ERROR: |runtime error:' "$log")")
physics="$(grep -m1 -E "autoplay: the body .*(left the level's bounds|that is not finite)" "$log" | sed 's/^autoplay: //')"
[[ -n "$physics" ]] && failures+=("$physics")
autoplay_failure="$(grep -m1 '^chimera: autoplay: ' "$log" | sed 's/^chimera: autoplay: //')"
[[ -n "$autoplay_failure" && "$autoplay_failure" != "$physics" ]] && failures+=("$autoplay_failure")

# Attempt k > 1 starts on a reloaded scene: every reload must keep the same number of objects.
read -r played won lost < <(sed -nE 's/^autoplay played ([0-9]+) attempts?: ([0-9]+) won, ([0-9]+) lost$/\1 \2 \3/p' "$log")
played="${played:-0}" won="${won:-0}" lost="${lost:-0}"
((played == attempts)) || failures+=("played $played of $attempts attempts")
kept="$(sed -nE 's/^autoplay: attempt ([0-9]+) of [0-9]+ plays .* ([0-9]+) kept across the last scene load.*/\1 \2/p' "$log" |
  awk '$1 > 1 { print $2 }' | sort -n | uniq -c | awk '{ printf "%s%s x%s", sep, $2, $1; sep = ", " }')"
if [[ "$kept" == *,* ]]; then failures+=("the objects kept across a reload changed: $kept"); fi
live="$(sed -nE 's/^autoplay: attempt [0-9]+ of [0-9]+ plays .*; ([0-9]+) live objects.*/\1/p' "$log" | sort -n |
  sed -n '1p;$p' | paste -sd- -)"

# Resident memory is read at the start of every attempt, after its level has loaded, and the
# levels differ in size (after the fifth win each attempt plays one at random), so one reading
# against another measures the level as much as a leak. What a leak moves is the highest reading:
# by attempt 50 every level has been played many times, so the highest reading up to then is the
# game's whole footprint, and the highest over the whole run must stay within 2 MB of it.
readings="$(sed -nE -e 's/^autoplay: attempt ([0-9]+) of [0-9]+ plays .* ([0-9.]+) MB resident$/\1 \2/p' \
  -e 's/^autoplay: ends with .* ([0-9.]+) MB resident$/end \1/p' "$log" | awk '{ print ($1 == "end" ? "end" : $1 - 1), $2 }')"
after50="$(awk '$1 != "end" && $1 <= 50 && $2 > m { m = $2 } END { if (m != "") print m }' <<<"$readings")"
atEnd="$(awk '$2 > m { m = $2 } END { if (m != "") print m }' <<<"$readings")"
last="$(awk '$1 == "end" { print $2 }' <<<"$readings")"
memory="resident ${last:-?} MB at the end"
if ((attempts > 50)) && [[ -n "$after50" && -n "$atEnd" ]]; then
  growth="$(awk -v a="$after50" -v b="$atEnd" 'BEGIN { printf "%+.1f", b - a }')"
  memory="highest resident $after50 MB up to attempt 50, $atEnd MB over the run ($growth MB), ${last:-?} MB at the end"
  awk -v g="$growth" 'BEGIN { exit !(g > 2) }' && failures+=("resident memory grew $growth MB after attempt 50")
elif ((attempts > 50)); then
  failures+=("no resident memory figures in the log")
fi

echo "soak, $renderer renderer: $played of $attempts attempts ($won won, $lost lost) in ${seconds} s, exit $status," \
  "$crashes crashes, $reports sanitizer reports, objects kept across each reload: ${kept:-none}," \
  "live objects at attempt start ${live:-?}, $memory"
if ((${#failures[@]} > 0)); then
  printf 'soak failed: %s\n' "${failures[@]}"
  echo "the run's log: $log"
  [[ -z "${4:-}" ]] && tail -n 30 "$log"
  exit 1
fi
exit 0
