#!/usr/bin/env bash
# The benchmark of the whole project: builds the release preset, runs every Google Benchmark
# program in bench/ and the game itself with --frame-stats over real levels (fixed frame time,
# the autoplay's scripted input, a fixed seed), with the null renderer and with the offscreen GL
# renderer at 540x960, and writes bench/RESULTS.md and bench/results.json.
#
#   bench/run.sh                     LP_NUM_THREADS (software GL's rasteriser threads) is 4
#   LP_NUM_THREADS=1 bench/run.sh    the same on one rasteriser thread
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/release
out=$build/bench-run
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
command_line="bench/run.sh${*:+ $*}"
[ "$LP_NUM_THREADS" = 4 ] || command_line="LP_NUM_THREADS=$LP_NUM_THREADS $command_line"

cmake --preset release -DCHIMERA_BUILD_TESTS=OFF >/dev/null
programs=()
for dir in bench/*/; do
  name=$(basename "$dir")
  [ -f "$dir/CMakeLists.txt" ] && programs+=("bench_$name")
done
cmake --build --preset release --target chimera "${programs[@]}"

rm -rf "$out"
mkdir -p "$out"

# The content files a load of the game scene opens, for the plain parse beside the load.
if command -v strace >/dev/null; then
  strace -f -qq -e trace=openat -o "$out/opened.txt" \
    "$build/chimera" --null-renderer --scene 1 --frames 1 --data-dir "$out/data-files" >/dev/null 2>&1
  grep -v ENOENT "$out/opened.txt" | grep -o '"[^"]*\.json"' | tr -d '"' | grep -v '/scenes\.json$' |
    sort -u >"$out/scene-files.txt"
  export CHIMERA_SCENE_FILES="$root/$out/scene-files.txt"
else
  echo "bench: no strace here; the plain parse reads every JSON file of the assets folder" >&2
fi

for program in "${programs[@]}"; do
  echo "bench: $program" >&2
  "$build/bench/${program#bench_}/$program" --benchmark_out="$out/$program.json" --benchmark_out_format=json >&2
done

revision=$(git rev-parse --short HEAD 2>/dev/null || true)
# What this script writes does not count as a change to what it measured.
changes=$(git status --porcelain --untracked-files=no -- . ':!bench/RESULTS.md' ':!bench/results.json' 2>/dev/null)
[ -z "$revision" ] || [ -z "$changes" ] || revision="$revision with changes"
python3 bench/report.py --build "$build" --out "$out" --command "$command_line" --revision "$revision" \
  --markdown bench/RESULTS.md --json bench/results.json
