#!/usr/bin/env bash
# One soak run: plays ATTEMPTS attempts of the autoplay (won and lost in turn) with one renderer,
# then scripts/soak-judge.sh judges its log (crashes, sanitizer reports, physics health, the
# objects kept across each reload, and past attempt 50 the private resident memory and the heap
# in use, each within 2 MB of its highest reading up to attempt 50).
#
# The sanitizer build (it has the address sanitizer's runtime) runs with the sanitizers' own
# settings and leak checking on, its quarantine of freed blocks and its call stacks in full; its
# log is judged as a sanitizer build's (scripts/soak-judge.sh says why its resident memory is
# only shown). ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS in the environment win. Software GL
# draws on LP_NUM_THREADS rasteriser threads, 4 unless the environment says otherwise, so that
# runs side by side do not each take every core.
#
#   scripts/soak-run.sh CHIMERA ATTEMPTS null|offscreen [LOG [CHIMERA OPTION...]]
#
# Options after LOG go to the game as they stand (a coarser --dt, say, to fit a long run in less
# time).
#
# Prints one line of figures and exits 0 when every check holds, 1 otherwise.
set -uo pipefail
if [[ $# -lt 3 ]]; then
  echo "usage: $0 CHIMERA ATTEMPTS null|offscreen [LOG [CHIMERA OPTION...]]" >&2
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
game_options=("${@:5}")
mkdir -p "$(dirname "$log")"

judge_options=()
# grep reads all that nm writes: with -q it would stop at the first match, and nm, cut off, would
# fail the pipe.
nm -D "$chimera" 2>/dev/null | grep ' __asan_init' >/dev/null && judge_options=(--sanitizer-build)
sanitizers="$(cd "$(dirname "$0")/.." && pwd)/tests/sanitizer/lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$sanitizers:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"

started=$SECONDS
"$chimera" "$renderer_option" --autoplay --pace fast --attempts "$attempts" --outcome mixed --data-dir "$data" \
  --sdk-delay 0 "${game_options[@]}" >"$log" 2>&1
status=$?
seconds=$((SECONDS - started))

"$(dirname "$0")/soak-judge.sh" "${judge_options[@]}" "$log" "$attempts" "$renderer" "$status" "$seconds"
judged=$?
if ((judged != 0)); then
  echo "the run's log: $log"
  [[ -z "${4:-}" ]] && tail -n 30 "$log"
fi
exit "$judged"
