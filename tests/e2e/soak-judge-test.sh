#!/usr/bin/env bash
# The soak's judge on logs written here, one case a line: a run's log takes hours, and what must
# fail (a leak, a crash, a change in the objects a reload keeps) cannot be asked of the game.
#
#   tests/e2e/soak-judge-test.sh
set -uo pipefail
judge="$(cd "$(dirname "$0")/../.." && pwd)/scripts/soak-judge.sh"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

# Writes the autoplay's log of ATTEMPTS attempts to stdout. PRIVATE and ALLOCATED are awk
# expressions of the attempt k (1 for the first, ATTEMPTS + 1 for the end) giving megabytes, or
# "none" for a figure the log leaves out; KEPT is the objects kept across the load before attempt
# k; EXTRA is a line put after attempt 10. As on a busy machine, the system drops 35 MB of the
# program's file pages from the whole resident set at attempt 40.
write_log() {
  local attempts="$1" private="$2" allocated="$3" kept="$4" extra="$5"
  awk -v n="$attempts" -v extra="$extra" "
    function megabytes(mb, what) { return mb == \"none\" ? \"\" : sprintf(\", %.1f MB %s\", mb, what) }
    function figures(k) {
      return sprintf(\"12400 live objects, %d kept across the last scene load\", $kept) \\
             megabytes(($private) + (k < 40 ? 65 : 30), \"resident\") megabytes($private, \"private\") \\
             megabytes($allocated, \"allocated\")
    }
    BEGIN {
      for (k = 1; k <= n; ++k) {
        printf \"autoplay: attempt %d of %d plays Level%d, entry %d of the catalogue; %s\n\", k, n, k % 5 + 1, k % 5, figures(k)
        printf \"autoplay: attempt %d %s\n\", k, (k % 2 ? \"won\" : \"lost\")
        if (k == 10 && extra != \"\") print extra
      }
      printf \"autoplay: ends with %s\n\", figures(n + 1)
      printf \"autoplay played %d attempts: %d won, %d lost\n\", n, int((n + 1) / 2), int(n / 2)
    }"
}

failed=0
# name | attempts logged[/asked] | private MB | allocated MB | kept | extra line | exit status |
# 0 = passes, 1 = fails | text the judge prints [| the judge's option]
check() {
  local name="$1" attempts="$2" private="$3" allocated="$4" kept="$5" extra="$6" status="$7" passes="$8" text="$9"
  local options=("${@:10}") log="$folder/log" out code logged="${2%/*}" asked="${2#*/}"
  write_log "$logged" "$private" "$allocated" "$kept" "$extra" >"$log"
  out="$("$judge" "${options[@]}" "$log" "$asked" null "$status" 1 2>&1)"
  code=$?
  if ((passes == 0 ? code != 0 : code != 1)) || [[ "$out" != *"$text"* ]]; then
    echo "FAILED: $name: exit $code, expected $((passes == 0 ? 0 : 1)) and \"$text\" in:"
    echo "$out"
    failed=1
  else
    echo "ok: $name"
  fi
}

# Each level has its own size: the readings go up and down with the level played.
level='(k % 5) * 0.8'
check "a steady run passes" 150 "150 + $level" "10 + $level" 1724 "" 0 0 \
  "150 of 150 attempts (75 won, 75 lost) in 1 s, exit 0, 0 crashes, 0 sanitizer reports, objects kept across each reload: 1724 x149"
# The end's readings follow a played attempt, not a reload: more of the level stands.
check "the higher readings at the end are no fault" 60 "k == 61 ? 160 : 150 + $level" "k == 61 ? 20 : 10 + $level" \
  1724 "" 0 0 "resident 190.0 MB at the end; highest private resident memory 153.2 MB up to attempt 50, 153.2 MB \
over the run (+0.0 MB), 160.0 MB at the end; highest heap in use 13.2 MB up to attempt 50, 13.2 MB over the run \
(+0.0 MB), 20.0 MB at the end"
check "a slow leak of the heap fails" 150 "150 + $level" "10 + $level + k * 0.04" 1724 "" 0 1 \
  "soak failed: heap in use grew +4.0 MB after attempt 50"
check "private growth fails where the heap holds and the whole resident set falls" 150 \
  "150 + $level + (k > 100 ? 2.5 : 0)" "10 + $level" 1724 "" 0 1 \
  "soak failed: private resident memory grew +2.5 MB after attempt 50"
check "a sanitizer build's private growth is shown, its heap judged" 150 "150 + $level + (k > 100 ? 2.5 : 0)" \
  "10 + $level" 1724 "" 0 0 "over the run (+2.5 MB), 153.3 MB at the end (not judged in a sanitizer build)" \
  --sanitizer-build
check "a sanitizer build's leak of the heap fails" 150 "150 + $level" "10 + $level + k * 0.04" 1724 "" 0 1 \
  "soak failed: heap in use grew +4.0 MB after attempt 50" --sanitizer-build
check "2 MB is allowed" 150 "150 + $level + (k > 100 ? 2 : 0)" "10 + $level + (k > 100 ? 2 : 0)" 1724 "" 0 0 \
  "(+2.0 MB), 152.8 MB at the end; highest heap in use 13.2 MB up to attempt 50, 15.2 MB over the run (+2.0 MB)"
check "a log without heap figures fails" 60 "150" '"none"' 1724 "" 0 1 "soak failed: no figures of heap in use in the log"
check "a change in the objects a reload keeps fails" 20 "150" "10" "k == 12 ? 1725 : 1724" "" 0 1 \
  "soak failed: the objects kept across a reload changed: 1724 x18, 1725 x1"
check "a sanitizer report fails" 20 "150" "10" 1724 "==1==ERROR: AddressSanitizer: heap-use-after-free on address" 0 1 \
  "soak failed: 1 sanitizer report(s): ==1==ERROR: AddressSanitizer: heap-use-after-free"
check "undefined behaviour fails" 20 "150" "10" 1724 "src/x.cpp:3:9: runtime error: signed integer overflow" 0 1 \
  "soak failed: 1 sanitizer report(s)"
check "a body leaving its level fails" 20 "150" "10" 1724 \
  "autoplay: the body Villan left the level's bounds (-20, -10, -5) to (20, 60, 400) at (0, -90, 3) at frame 900" 0 1 \
  "soak failed: the body Villan left the level's bounds (-20, -10, -5) to (20, 60, 400) at (0, -90, 3) at frame 900"
check "a crash fails" 20 "150" "10" 1724 "" 139 1 "1 crashes, 0 sanitizer reports"
check "a run that stops short fails" 20/30 "150" "10" 1724 "" 0 1 "soak failed: played 20 of 30 attempts"
exit "$failed"
