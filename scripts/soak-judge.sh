#!/usr/bin/env bash
# Judges the log of one soak run (scripts/soak-run.sh plays it): no crash, no sanitizer report,
# every body finite and inside its level (the autoplay checks that each frame and fails naming
# the body), the same number of objects kept across every reload and, past attempt 50, memory
# that stays put by two figures the autoplay reads at the start of every attempt and at the end:
#
# - private resident memory ("private"): the resident set less the pages of the program's files,
#   which the system drops and reads back as the machine's load asks (on a busy machine tens of
#   megabytes come and go that way), so they would hide a leak as easily as fake one;
# - the heap in use ("allocated"): the bytes allocated and not yet freed, as the allocator counts
#   them. Under the sanitizers that is the sanitizer allocator's own count, which leaves out what
#   the sanitizer keeps back for itself, so it shows a leak of the game's however that moves.
#
# Each must stay within 2 MB of the highest reading up to attempt 50. The reading at the start of
# attempt k follows the reload after attempt k - 1, and the levels differ in size (after the fifth
# win each attempt plays one at random), so one reading against another measures the level as
# much as a leak. What a leak moves is the highest reading: by attempt 50 every level has been
# played many times, so the highest up to then is the game's whole footprint. The reading at the
# end follows a played attempt, not a reload (the level's pieces and effects still stand), so it
# is shown but not judged; nor is the whole resident set.
#
# With --sanitizer-build the log is a sanitizer build's, and its private resident memory is shown
# but not judged: the sanitizer's allocator keeps each size of block in a region of its own and
# hands back only whole free pages, so with the heap in use flat its resident pages still creep
# up as the mix of sizes freed and held varies: a megabyte every hundred attempts or so without
# its quarantine of freed blocks, tens of megabytes over a thousand with it. The heap in use
# judges the game's own memory there, and a build without the sanitizers judges its private
# resident memory (scripts/soak.sh plays both).
#
#   scripts/soak-judge.sh [--sanitizer-build] LOG ATTEMPTS null|offscreen [EXIT_STATUS [SECONDS]]
#
# Prints one line of figures and exits 0 when every check holds, 1 otherwise.
set -uo pipefail
sanitizer_build=0
if [[ "${1:-}" == --sanitizer-build ]]; then
  sanitizer_build=1
  shift
fi
if [[ $# -lt 3 ]]; then
  echo "usage: $0 [--sanitizer-build] LOG ATTEMPTS null|offscreen [EXIT_STATUS [SECONDS]]" >&2
  exit 2
fi
log="$1" attempts="$2" renderer="$3" status="${4:-0}" seconds="${5:-?}"
if [[ ! -r "$log" ]]; then
  echo "$0: cannot read the log '$log'" >&2
  exit 2
fi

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

# One memory figure ("resident" or "allocated") as "ATTEMPTS_BEFORE MB" lines, and "end MB"; the
# reading at the start of attempt k is the one after attempt k - 1.
readings() {
  sed -nE -e "s/^autoplay: attempt ([0-9]+) of [0-9]+ plays .*, ([0-9.]+) MB $1(,.*)?\$/\\1 \\2/p" \
    -e "s/^autoplay: ends with .*, ([0-9.]+) MB $1(,.*)?\$/end \\1/p" "$log" |
    awk '{ print ($1 == "end" ? "end" : $1 - 1), $2 }'
}
# Judges one figure, or with "shown" only tells it; sets figure_text to what is said of it.
judge_figure() {
  local name="$1" what="$2" judged="${3:-judged}" values up_to_50 highest last growth
  values="$(readings "$name")"
  up_to_50="$(awk '$1 != "end" && $1 <= 50 && $2 > m { m = $2 } END { if (m != "") print m }' <<<"$values")"
  highest="$(awk '$1 != "end" && $2 > m { m = $2 } END { if (m != "") print m }' <<<"$values")"
  last="$(awk '$1 == "end" { print $2 }' <<<"$values")"
  figure_text="$what ${last:-?} MB at the end"
  if ((attempts > 50)) && [[ -n "$up_to_50" && -n "$highest" ]]; then
    growth="$(awk -v a="$up_to_50" -v b="$highest" 'BEGIN { printf "%+.1f", b - a }')"
    figure_text="highest $what $up_to_50 MB up to attempt 50, $highest MB over the run ($growth MB), ${last:-?} MB at the end"
    if [[ "$judged" == shown ]]; then
      figure_text="$figure_text (not judged in a sanitizer build)"
    elif awk -v g="$growth" 'BEGIN { exit !(g > 2) }'; then
      failures+=("$what grew $growth MB after attempt 50")
    fi
  elif ((attempts > 50)) && [[ "$judged" != shown ]]; then
    failures+=("no figures of $what in the log")
  fi
}
judge_figure private "private resident memory" "$( ((sanitizer_build)) && echo shown)"
private_text="$figure_text"
judge_figure allocated "heap in use"
allocated_text="$figure_text"
resident="$(readings resident | awk '$1 == "end" { print $2 }')"

build="$( ((sanitizer_build)) && echo "sanitizer" || echo "plain")"
echo "soak, $renderer renderer, $build build: $played of $attempts attempts ($won won, $lost lost) in ${seconds} s, exit $status," \
  "$crashes crashes, $reports sanitizer reports, objects kept across each reload: ${kept:-none}," \
  "live objects at attempt start ${live:-?}, resident ${resident:-?} MB at the end; $private_text;" \
  "$allocated_text"
if ((${#failures[@]} > 0)); then
  printf 'soak failed: %s\n' "${failures[@]}"
  exit 1
fi
exit 0
