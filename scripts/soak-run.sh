#!/usr/bin/env bash
# One soak run: plays ATTEMPTS attempts of the autoplay (won and lost in turn) with one renderer,
# then scripts/soak-judge.sh judges its log (crashes, sanitizer reports, physics health, the
# objects kept across each reload, and past attempt 50 the private resident memory and the heap
# in use, each within 2 MB of its highest reading up to attempt 50).
#
# In the sanitizer build, the sanitizer's own stores would move resident memory with no leak at
# all: the quarantine of freed blocks (256 MB by default, spread over the allocator's size
# classes, whose high-water marks creep up as the mix of freed sizes varies), the store of every
# distinct allocation and free call stack (30 frames deep, tens of new ones an attempt, kept for
# good), and the allocator handing free pages back to the system every few seconds and touching
# them again (a reading then depends on when it falls). So the run keeps the quarantine at 16 MB,
# about what the game frees in one attempt, records two frames of each allocation's stack, which
# bounds the stacks by the program's call sites, and keeps freed pages: a use after free of
# recently freed memory, an overflow and a leak are still caught (reports name the faulty access
# in full, the allocation by its caller alone; ASAN_OPTIONS given in the environment replace
# these, for the full stacks). Fewer than two frames would silence leak checking: LeakSanitizer
# leaves out leaks with no caller.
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

# The sanitizer build reads these; other builds ignore them. Options in the environment win.
sanitizers="$(cd "$(dirname "$0")/.." && pwd)/tests/sanitizer/lsan.supp"
bounded=detect_leaks=1:quarantine_size_mb=16:malloc_context_size=2:allocator_release_to_os_interval_ms=-1
export ASAN_OPTIONS="${ASAN_OPTIONS:-$bounded}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$sanitizers:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

started=$SECONDS
"$chimera" "$renderer_option" --autoplay --attempts "$attempts" --outcome mixed --data-dir "$data" \
  --sdk-delay 0 >"$log" 2>&1
status=$?
seconds=$((SECONDS - started))

"$(dirname "$0")/soak-judge.sh" "$log" "$attempts" "$renderer" "$status" "$seconds"
judged=$?
if ((judged != 0)); then
  echo "the run's log: $log"
  [[ -z "${4:-}" ]] && tail -n 30 "$log"
fi
exit "$judged"
