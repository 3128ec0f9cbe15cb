#!/usr/bin/env python3
"""Pictures of every act of every level, for looking at the game's look side by side.

Plays the five levels won in a row headless (offscreen GL at 540x960, the autoplay, seed 1),
writes a picture every few frames, then keeps for each level and act the picture two thirds of
the way through that act: OUT/levelN-ACT.png.

    scripts/look-pictures.py build/dev/chimera docs/look/after
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

EVERY = 10
ACTS = ("assembly", "run", "fight", "run-out")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    chimera, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        shots = os.path.join(work, "shots")
        os.makedirs(shots)
        stats = os.path.join(work, "frames.jsonl")
        subprocess.run([chimera, "--headless", "--size", "540x960", "--autoplay", "--attempts", "5", "--outcome", "win",
                        "--seed", "1", "--sdk-delay", "0", "--data-dir", os.path.join(work, "data"), "--mute",
                        "--screenshots", shots, "--every", str(EVERY), "--frame-stats", stats],
                       check=True, stdout=subprocess.DEVNULL)
        # Attempts follow each other: a new one begins where assembly follows another act.
        spans = {}  # (level, act) -> [first, last]
        level, previous = 0, None
        with open(stats) as lines:
            for line in lines:
                record = json.loads(line)
                act = record["act"]
                if act == "assembly" and previous != "assembly":
                    level += 1
                previous = act
                if act in ACTS:
                    span = spans.setdefault((level, act), [record["frame"], record["frame"]])
                    span[1] = record["frame"]
        for (level, act), (first, last) in sorted(spans.items()):
            frame = first + (last - first) * 2 // 3
            frame -= frame % EVERY
            while frame < first:
                frame += EVERY
            picture = os.path.join(shots, "frame_%06d.png" % frame)
            if os.path.exists(picture):
                shutil.copy(picture, os.path.join(out, "level%d-%s.png" % (level, act)))


if __name__ == "__main__":
    main()
