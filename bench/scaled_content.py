#!/usr/bin/env python3
"""Content for the scaling runs of bench/run.sh, made from the real scenes and prefabs and never
shipped: the first level on a track four times as long with N pick-ups and N gates (the level's
own gate pairs over and over), and the playground's walker with N legs.

    scaled_content.py ASSETS OUT track N
    scaled_content.py ASSETS OUT walker N
copies ASSETS to OUT and changes the one scene there."""

import copy
import json
import math
import shutil
import sys

TRACK_FACTOR = 4
FINISH = 84.0  # how far down the track the first level's finish line is


def write(path, document):
    with open(path, "w") as f:
        json.dump(document, f, indent=1)


def longer_track(assets, count):
    path = assets + "/scenes/Game.json"
    with open(path) as f:
        scene = json.load(f)
    level = next(o for o in scene["objects"] if o.get("name") == "Level1")
    extra = (TRACK_FACTOR - 1) * FINISH
    children = level["children"]
    for child in children:
        name = child.get("name")
        if name in ("Ground", "Road", "EdgeL", "EdgeR"):
            # The ground's collider has a size of its own: it must grow with the mesh, or the
            # shifted ground leaves the workshop floating over nothing.
            for component in child["components"]:
                size = component["shape"]["size"] if component["type"] == "MeshFilter" else component.get("size")
                if size:
                    size[0] += extra
            child["position"][0] -= extra / 2
        elif name == "Finish" or child.get("prefab") in ("prefabs/track/Arena.json", "prefabs/track/MultiplierArch.json"):
            child["position"][0] -= extra
    gates = next(c for c in children if c.get("name") == "Gates")
    pairs = [gates["children"][i : i + 2] for i in range(0, len(gates["children"]), 2)]
    first, last = 14.0, FINISH * TRACK_FACTOR - 14.0
    made = []
    pair_count = max(1, count // 2)
    for k in range(pair_count):
        x = -(first + (last - first) * k / max(1, pair_count - 1))
        for side, gate in zip("ab", copy.deepcopy(pairs[k % len(pairs)])):
            gate["id"] = "scaled%d%s" % (k, side)
            gate["name"] = "Gate%d%s" % (k + 1, "L" if side == "a" else "R")
            gate["position"][0] = x
            gate["overrides"][""]["Gate"]["AdjacentGate"] = "#scaled%d%s" % (k, "b" if side == "a" else "a")
            made.append(gate)
    gates["children"] = made
    gems = next(c for c in children if c.get("name") == "Gems")
    template = gems["children"][0]
    gems["children"] = []
    for i in range(count):
        gem = copy.deepcopy(template)
        gem["name"] = "Gem%d" % i
        gem["position"] = [-(6 + (last - 6) * i / max(1, count - 1)), 0, -1 if i % 2 == 0 else 1]
        gems["children"].append(gem)
    write(path, scene)


def walker_legs(assets, count):
    path = assets + "/scenes/Playground.json"
    with open(path) as f:
        scene = json.load(f)
    walker = next(o for o in scene["objects"] if o.get("name") == "Walker")
    legs = [c for c in walker["children"] if c.get("name", "").startswith("Leg")]
    body = [c for c in walker["children"] if not c.get("name", "").startswith("Leg")]
    made = []
    pairs = (count + 1) // 2
    for i in range(count):
        leg = copy.deepcopy(legs[i % len(legs)])
        leg["id"] = "walkerLeg%d" % i
        leg["name"] = "Leg%d" % i
        # Two rows of legs along the shell, front to back, as the eight-legged walker has them.
        along = 0.75 - 1.5 * ((i // 2) / max(1, pairs - 1))
        leg["position"] = [-0.55 if i % 2 == 0 else 0.55, leg["position"][1], along]
        made.append(leg)
    walker["children"] = body + made
    for component in walker["components"]:
        if component["type"] == "AwakeEvents":
            component["onAwake"] = [
                {"target": "#walker", "call": "LegAttacher.AddLeg", "arg": "#walkerLeg%d" % i} for i in range(count)
            ]
        if component["type"] == "LegAttacher":
            patterns = component["legWalkPatternDatas"]
            if not any(p["numberOfLegs"] == count for p in patterns):
                left = "".join(str(i) for i in range(count) if (i // 2 + i) % 2 == 0)
                right = "".join(str(i) for i in range(count) if (i // 2 + i) % 2 == 1)
                pattern = copy.deepcopy(patterns[-1])
                pattern.update({"numberOfLegs": count, "walkPattern": left + "," + right})
                patterns.append(pattern)
    write(path, scene)


def main():
    assets, out, kind, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(assets, out)
    {"track": longer_track, "walker": walker_legs}[kind](out, count)


if __name__ == "__main__":
    main()
