#!/usr/bin/env bash
# Builds the libFuzzer programs (the fuzz preset: clang with address and undefined-behaviour
# sanitizers) and runs each target for the given time, seeded with every committed file of its
# kind and with fuzz/corpus/ (the inputs that once failed, which the normal suite replays).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]    targets: ContentFile SettingsFile Recording CommandLine MeshShape
#
# What a fuzzer finds goes to build/fuzz/findings/TARGET/; put a finding in fuzz/corpus/TARGET/
# once it is mended. The growing work corpus stays in build/fuzz/work/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ContentFile SettingsFile Recording CommandLine MeshShape)

scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
bin=build/fuzz

# Seeds of each kind, flat (libFuzzer reads a folder's files, not its subfolders).
seeds=build/fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{ContentFile,SettingsFile,Recording,CommandLine,MeshShape}
find assets -name '*.json' | while read -r file; do cp "$file" "$seeds/ContentFile/$(echo "$file" | tr / _)"; done
"$bin/chimera" --null-renderer --autoplay --until assembled --frames 2000 --data-dir "$seeds/data" \
  --record "$seeds/Recording/autoplay.txt" >/dev/null || true
cp "$seeds/data/settings.db" "$seeds/SettingsFile/autoplay.db" 2>/dev/null || true
# Every generated mesh's shape in the content, one a file.
python3 - "$seeds/MeshShape" <<'PY'
import json, pathlib, sys
out = pathlib.Path(sys.argv[1])
shapes = set()
def walk(value):
    if isinstance(value, dict):
        if isinstance(value.get("shape"), dict):
            shapes.add(json.dumps(value["shape"], sort_keys=True))
        for item in value.values():
            walk(item)
    elif isinstance(value, list):
        for item in value:
            walk(item)
for file in pathlib.Path("assets").rglob("*.json"):
    try:
        walk(json.loads(file.read_text()))
    except ValueError:
        pass
for n, shape in enumerate(sorted(shapes)):
    (out / f"shape{n}.json").write_text(shape)
PY
n=0
while read -r line; do
  n=$((n + 1))
  printf '%s' "$line" | tr ' ' '\0' >"$seeds/CommandLine/line$n"
done <<'LINES'
--headless --autoplay --until run --frames 6000 --screenshot 900:/tmp/x.png
--null-renderer --frames 120 --sdk-delay 0.2 --data-dir /tmp/d --seed 3 --dt 0.016
--replay input.txt --size 540x960 --scene 1 --gizmos
--screenshots shots --every 120 --outcome lose --font f.ttf --record r.txt --assets a
LINES

status=0
for target in "${targets[@]}"; do
  work="build/fuzz/work/$target"
  findings="build/fuzz/findings/$target"
  mkdir -p "$work" "$findings"
  echo "fuzz: $target for $seconds s"
  "$bin/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" "$seeds/$target" \
    2>"build/fuzz/$target.log" || status=1
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "build/fuzz/$target.log" || true
  ls "$findings" | sed "s|^|fuzz: $target found |" || true
done
exit $status
