#!/usr/bin/env python3
"""Plays the game with --frame-stats for bench/run.sh, reads what the benchmark programs wrote,
and writes the table of figures (Markdown) and the same figures as JSON.

Every engine figure stands beside the same work done bare in the same run, and the ratio of the
two does not depend on the machine's speed."""

import argparse
import datetime
import json
import math
import os
import platform
import subprocess
import sys

FRAME_MS = 1000.0 / 60.0
PARTS = ["components", "physics", "animation", "tweens_cameras", "overlay", "scene", "drawing", "scene_load"]
ACTS = ["loading", "assembly", "run", "fight", "run-out", "loss"]


def percentile(values, fraction):
    """Nearest rank, as the game's own summary takes it."""
    ordered = sorted(values)
    if not ordered:
        return 0.0
    rank = max(1, min(len(ordered), math.ceil(fraction * len(ordered))))
    return ordered[rank - 1]


def figures(values):
    return {
        "frames": len(values),
        "mean": sum(values) / len(values) if values else 0.0,
        "p50": percentile(values, 0.50),
        "p95": percentile(values, 0.95),
        "p99": percentile(values, 0.99),
        "max": max(values) if values else 0.0,
    }


def play(name, chimera, arguments, out, environment=None):
    """Runs the game once; its frame lines, exit status and peak resident memory."""
    frames_file = os.path.join(out, name + ".jsonl")
    log_file = os.path.join(out, name + ".log")
    command = [chimera] + arguments + ["--frame-stats", frames_file, "--data-dir", os.path.join(out, "data-" + name)]
    print("bench: playing " + name + ": " + " ".join(command), file=sys.stderr)
    with open(log_file, "w") as log:
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=environment)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
    records = []
    with open(frames_file) as lines:
        for line in lines:
            records.append(json.loads(line))
    return {
        "command": " ".join(["chimera"] + arguments + ["--frame-stats", name + ".jsonl"]),
        "status": process.returncode,
        "peak_rss_mb": usage.ru_maxrss / 1024.0,
        "records": records,
    }


def counters(records):
    """What GL was asked, per act: the most of any frame, and the overdraw (samples shaded on the
    screen over the screen's pixels; desktop GL only). Texture uploads are counted after each
    act's first frame, where its new textures go up."""
    acts = {}
    previous = None
    for r in records:
        act = r["act"]
        entry = acts.setdefault(act, {"frames": 0, "draw_calls": 0, "triangles": 0, "state_changes": 0,
                                      "uploads_after_first": 0, "overdraw_max": 0.0, "overdraw_sum": 0.0,
                                      "overdraw_frames": 0, "shadow_pixels": 0, "new_ways": 0})
        entry["frames"] += 1
        entry["draw_calls"] = max(entry["draw_calls"], r.get("draw_calls", 0))
        entry["triangles"] = max(entry["triangles"], r.get("triangles", 0))
        entry["state_changes"] = max(entry["state_changes"], r.get("state_changes", 0))
        if act == previous:
            entry["uploads_after_first"] += r.get("texture_uploads", 0)
        entry["new_ways"] += r.get("new_ways", 0)
        entry["shadow_pixels"] = max(entry["shadow_pixels"], r.get("shadow_pixels", 0))
        if r.get("pixels", -1) >= 0 and r.get("screen_pixels", 0) > 0:
            overdraw = r["pixels"] / r["screen_pixels"]
            entry["overdraw_max"] = max(entry["overdraw_max"], overdraw)
            entry["overdraw_sum"] += overdraw
            entry["overdraw_frames"] += 1
        previous = act
    for entry in acts.values():
        frames = entry.pop("overdraw_frames")
        entry["overdraw_mean"] = entry.pop("overdraw_sum") / frames if frames else None
        if not frames:
            entry["overdraw_max"] = None
    return acts


def summarise(run):
    records = run.pop("records")
    run["counters"] = counters(records)
    acts = {}
    for act in ACTS + sorted({r["act"] for r in records} - set(ACTS)):
        chosen = [r for r in records if r["act"] == act]
        if not chosen:
            continue
        acts[act] = {"total": figures([r["total"] for r in chosen])}
        for part in PARTS:
            acts[act][part] = figures([r[part] for r in chosen])
    after_first = records[1:]
    game = [r for r in records if r["act"] not in ("loading",)]
    # The frames in which a scene replaced the running one: the first is the switch from the
    # loading scene, the others are the reloads. Their scene_load holds only what was left to
    # build then; the whole frame is what the player waits for.
    loads = [r for r in records if r["scene_loaded"]]
    run.update(
        {
            "frames": len(records),
            "acts": acts,
            "first_frame_ms": records[0]["total"] if records else 0.0,
            "worst_frame_after_first_ms": max((r["total"] for r in after_first), default=0.0),
            "frames_over_16_67_ms_after_first": sum(1 for r in after_first if r["total"] > FRAME_MS),
            # CPU time leaves out what a loaded machine makes a frame wait for another's work.
            "worst_frame_cpu_after_first_ms": max((r["cpu"] for r in after_first), default=0.0),
            "frames_over_16_67_ms_cpu_after_first": sum(1 for r in after_first if r["cpu"] > FRAME_MS),
            "startup_to_first_game_frame_ms": game[0]["at"] if game else None,
            "first_game_scene_load_ms": loads[0]["scene_load"] if loads else None,
            "first_game_scene_frame_ms": loads[0]["total"] if loads else None,
            "reload_ms": [r["scene_load"] for r in loads[1:]],
            "reload_frame_ms": [r["total"] for r in loads[1:]],
            "reload_frame_cpu_ms": [r["cpu"] for r in loads[1:]],
        }
    )
    return run


def scaling(chimera, out, fixed):
    """The run act with N pick-ups and N gates on one longer track, and the walker with N legs:
    the mean frame of the act over the work it holds."""
    here = os.path.dirname(os.path.abspath(__file__))
    assets = os.path.join(os.path.dirname(here), "assets")
    cases = [("track", n, "run", ["--null-renderer", "--until", "run"]) for n in (10, 100, 1000)]
    cases += [("walker", n, "playground", ["--null-renderer", "--scene", "2"]) for n in (2, 6, 10)]
    rows = []
    for kind, count, act, arguments in cases:
        content = os.path.join(out, "assets-%s-%d" % (kind, count))
        subprocess.run([sys.executable, os.path.join(here, "scaled_content.py"), assets, content, kind, str(count)], check=True)
        name = "%s-%d" % (kind, count)
        run = play(name, chimera, ["--assets", content] + arguments + fixed, out)
        chosen = [r for r in run["records"] if r["act"] == act]
        total = figures([r["total"] for r in chosen])
        rows.append(
            {
                "kind": kind,
                "count": count,
                "act": act,
                "status": run["status"],
                "command": run["command"].replace(content, "ASSETS"),
                "total": total,
                "parts_mean": {part: figures([r[part] for r in chosen])["mean"] for part in PARTS},
                "mean_per_unit": total["mean"] / count,
            }
        )
    return rows


def read_benchmarks(out):
    found = {}
    for name in sorted(os.listdir(out)):
        if not (name.startswith("bench_") and name.endswith(".json")):
            continue
        with open(os.path.join(out, name)) as f:
            data = json.load(f)
        for entry in data.get("benchmarks", []):
            if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "min":
                continue
            key = entry["run_name"] if entry.get("run_type") == "aggregate" else entry["name"]
            found[key] = entry
    return found


def nanoseconds_per(entry, counter):
    """A per-item counter the programs report as an inverted rate, which the JSON holds in seconds."""
    return entry[counter] * 1e9


def in_ms(entry, clock="real_time"):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry.get("time_unit", "ns")]
    return entry[clock] * scale


def cpu_ms(entry):
    """The CPU time of a program that runs on one thread: what it spent working, without the
    time a loaded machine kept it waiting for a processor."""
    return in_ms(entry, "cpu_time")


def comparisons(benchmarks):
    rows = []

    def add(what, engine, bare, unit, value_of, goal):
        if engine not in benchmarks or bare not in benchmarks:
            return
        ours, plain = value_of(benchmarks[engine]), value_of(benchmarks[bare])
        rows.append(
            {
                "what": what,
                "engine": engine,
                "bare": bare,
                "engine_value": ours,
                "bare_value": plain,
                "unit": unit,
                "ratio": ours / plain if plain else None,
                "goal_ratio": goal,
            }
        )

    for count in (1000, 10000, 100000):
        add(
            "dispatch: Update on %d components, against a plain loop over the same transforms" % count,
            "BM_EngineFrame/%d" % count,
            "BM_PlainLoop/%d" % count,
            "ns per update",
            lambda e: nanoseconds_per(e, "ns_per_update"),
            2.0,
        )
    add(
        "physics: a wall of boxes falling, against bare Bullet with the same bodies",
        "BM_OurWallFalls/iterations:100/repeats:20",
        "BM_BareWallFalls/iterations:100/repeats:20",
        "ms of CPU time per step, least of 20 runs",
        cpu_ms,
        1.10,
    )
    add(
        "physics: a runner passing triggers, against bare Bullet with the same bodies",
        "BM_OurRunnerPassesTriggers/iterations:2000/repeats:20",
        "BM_BareRunnerPassesTriggers/iterations:2000/repeats:20",
        "ms of CPU time per step, least of 20 runs",
        cpu_ms,
        1.10,
    )
    add(
        "scene load: the game scene, against a plain parse of the files it opens",
        "BM_GameSceneFirstLoad/repeats:10/real_time",
        "BM_PlainParseOfTheSameFiles/repeats:10/real_time",
        "ms, least of 10 runs",
        in_ms,
        1.5,
    )
    add(
        "scene reload: the game scene again, against a plain parse of the files it opens",
        "BM_GameSceneReload/repeats:10/real_time",
        "BM_PlainParseOfTheSameFiles/repeats:10/real_time",
        "ms, least of 10 runs",
        in_ms,
        1.5,
    )
    return rows


def fmt(value, digits=3):
    if value is None:
        return "-"
    if isinstance(value, str):
        return value
    return ("%." + str(digits) + "f") % value


def verdict(met):
    return "met" if met else "**not met**"


def markdown(report):
    lines = ["# Benchmark results", ""]
    lines += [
        "Made by `%s` at %s on %s (%s, %d CPUs), %s. Software GL's rasteriser threads: LP_NUM_THREADS=%s."
        % (
            report["command"],
            report["revision"] or "an unknown revision",
            report["machine"],
            report["system"],
            report["cpus"],
            report["date"],
            report["rasteriser_threads"],
        ),
        "",
        "Figures in milliseconds unless named. Frames are timed by `--frame-stats` (GL work is waited "
        "for inside its frame); each part is timed where the work is done; p95 and the rest are "
        "nearest-rank percentiles over the frames of the act.",
        "",
    ]
    for name, run in report["runs"].items():
        lines += ["## The whole game: %s" % name, "", "`%s` (exit status %d)" % (run["command"], run["status"]), ""]
        lines += ["| act | frames | mean | p50 | p95 | p99 | max | " + " | ".join(PARTS) + " |"]
        lines += ["|---" * (7 + len(PARTS)) + "|"]
        for act, table in run["acts"].items():
            total = table["total"]
            lines.append(
                "| %s | %d | %s | %s | %s | %s | %s | " % (
                    act, total["frames"], fmt(total["mean"]), fmt(total["p50"]), fmt(total["p95"]),
                    fmt(total["p99"]), fmt(total["max"]))
                + " | ".join(fmt(table[part]["mean"]) + " / " + fmt(table[part]["p95"]) for part in PARTS)
                + " |"
            )
        lines += ["", "Parts as mean / p95.", ""]
        if run["renderer"] != "null" and run.get("counters"):
            lines += ["What GL was asked, per act: the most of any frame (overdraw: samples shaded on the screen over "
                      "its pixels, the shadow map apart; texture uploads after the act's first frame).", ""]
            lines += ["| act | draw calls | triangles | state changes | overdraw max | overdraw mean | "
                      "shadow map pixels | texture uploads after the first frame | ways first drawn after the warm-up |",
                      "|---|---|---|---|---|---|---|---|---|"]
            for act, c in run["counters"].items():
                lines.append("| %s | %d | %d | %d | %s | %s | %d | %d | %d |" % (
                    act, c["draw_calls"], c["triangles"], c["state_changes"],
                    fmt(c["overdraw_max"], 2) if c["overdraw_max"] is not None else "-",
                    fmt(c["overdraw_mean"], 2) if c["overdraw_mean"] is not None else "-",
                    c["shadow_pixels"], c["uploads_after_first"], c["new_ways"]))
            played = {a: c for a, c in run["counters"].items() if a != "loading"}
            most = lambda key: max((c[key] or 0) for c in played.values()) if played else 0
            lines += [
                "",
                "- draw calls, most in any frame of a played act: %d (goal ≤ 100): %s" % (most("draw_calls"), verdict(most("draw_calls") <= 100)),
                "- triangles, most in any frame: %d (goal ≤ 150,000): %s" % (most("triangles"), verdict(most("triangles") <= 150000)),
                "- overdraw, most in any frame: %s (goal ≤ 2.5): %s" % (fmt(most("overdraw_max"), 2), verdict(most("overdraw_max") <= 2.5)),
                "- texture uploads after the first frame of an act: %d (goal 0): %s" % (sum(c["uploads_after_first"] for c in played.values()), verdict(sum(c["uploads_after_first"] for c in played.values()) == 0)),
                "",
            ]
        limit = FRAME_MS * (0.05 if run["renderer"] == "null" else 0.5)
        worst_p95 = max(t["total"]["p95"] for a, t in run["acts"].items() if a != "loading")
        lines += [
            "- p95 of the worst played act: %s ms (goal ≤ %s ms): %s" % (fmt(worst_p95), fmt(limit), verdict(worst_p95 <= limit)),
            "- first frame %s ms; worst frame after the first %s ms; %d frames after the first over 16.67 ms"
            % (fmt(run["first_frame_ms"]), fmt(run["worst_frame_after_first_ms"]), run["frames_over_16_67_ms_after_first"]),
            "- by CPU time (the game thread's and the scene builder's, without the waits of a busy machine): worst "
            "frame after the first %s ms; %d frames after the first over 16.67 ms"
            % (fmt(run["worst_frame_cpu_after_first_ms"]), run["frames_over_16_67_ms_cpu_after_first"]),
            "- start-up to the end of the first game frame (from the start of the game's set-up, --sdk-delay 0): "
            "%s ms (goal < 500 ms): %s"
            % (fmt(run["startup_to_first_game_frame_ms"]), verdict((run["startup_to_first_game_frame_ms"] or 1e9) < 500)),
            "- loading the game scene in its frame: %s ms, the whole frame %s ms; reloads (Play again), loading "
            "in the frame: %s; their whole frames: %s (CPU time %s)"
            % (fmt(run["first_game_scene_load_ms"]), fmt(run["first_game_scene_frame_ms"]),
               ", ".join(fmt(r) for r in run["reload_ms"]) or "none played",
               ", ".join(fmt(r) for r in run["reload_frame_ms"]) or "none played",
               ", ".join(fmt(r) for r in run["reload_frame_cpu_ms"]) or "-"),
            "- peak resident memory (the process's maxrss%s): %.1f MB (goal < %d MB): %s"
            % (
                "" if run["renderer"] == "null" else ", LP_NUM_THREADS=" + report["rasteriser_threads"],
                run["peak_rss_mb"], 50 if run["renderer"] == "null" else 150,
               verdict(run["peak_rss_mb"] < (50 if run["renderer"] == "null" else 150))),
            "",
        ]
    lines += [
        "## Scaling",
        "",
        "The first level on a track four times as long with N pick-ups and N gates (its own gate pairs over "
        "and over), played to `run`; and the playground's walker with N legs, walked by the autoplay. Content "
        "made by `bench/scaled_content.py` from the real scenes and prefabs, for the benchmark only. A unit is "
        "one pick-up and one gate, or one leg; work grows by the factor of N, cost by the factor of the mean.",
        "",
        "| case | N | frames | mean | p95 | max | mean per unit | cost growth | work growth | largest parts (mean) |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    for kind in ("track", "walker"):
        rows = [r for r in report["scaling"] if r["kind"] == kind]
        for row in rows:
            base = rows[0]
            largest = sorted(row["parts_mean"].items(), key=lambda item: -item[1])[:3]
            lines.append(
                "| %s%s | %d | %d | %s | %s | %s | %s | %s | %s | %s |"
                % (
                    "run act, pick-ups and gates" if kind == "track" else "walker, legs",
                    "" if row["status"] == 0 else " (exit %d)" % row["status"],
                    row["count"],
                    row["total"]["frames"],
                    fmt(row["total"]["mean"]),
                    fmt(row["total"]["p95"]),
                    fmt(row["total"]["max"]),
                    fmt(row["mean_per_unit"], 4),
                    fmt(row["total"]["mean"] / base["total"]["mean"], 2) + "x" if base["total"]["mean"] else "-",
                    fmt(row["count"] / base["count"], 1) + "x",
                    ", ".join("%s %s" % (k, fmt(v)) for k, v in largest),
                )
            )
    lines += ["", "Commands: " + "; ".join("`%s`" % r["command"] for r in report["scaling"]), ""]
    lines += ["## Engine against the bare library, in the same run", ""]
    lines += ["| work | engine | bare | unit | ratio | goal |", "|---|---|---|---|---|---|"]
    for row in report["comparisons"]:
        lines.append(
            "| %s | %s | %s | %s | %s | ≤ %s: %s |"
            % (row["what"], fmt(row["engine_value"]), fmt(row["bare_value"]), row["unit"], fmt(row["ratio"], 2),
               fmt(row["goal_ratio"], 2), verdict(row["ratio"] is not None and row["ratio"] <= row["goal_ratio"]))
        )
    lines += ["", "## Every benchmark", "", "| benchmark | real time | unit | counters |", "|---|---|---|---|"]
    for name, entry in report["benchmarks"].items():
        counters = ", ".join(
            "%s=%s" % (k, fmt(nanoseconds_per(entry, k) if k.startswith("ns_per_") else v, 2))
            for k, v in entry.items()
            if k.startswith("ns_per_") or k in ("asleep", "files", "items_per_second", "bytes_per_second")
        )
        lines.append("| %s | %s | %s | %s |" % (name, fmt(entry["real_time"]), entry.get("time_unit", "ns"), counters))
    draw = report["benchmarks"].get("DrawRenderers/moving:1/repeats:10/real_time")
    if draw:
        fps = 1000.0 / in_ms(draw)
        lines += [
            "",
            "2,000 moving renderers at 540x960: %.1f frames per second, the best of 10 runs (goal ≥ 60): %s"
            % (fps, verdict(fps >= 60)),
        ]
    lines.append("")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--command", required=True)
    parser.add_argument("--markdown", required=True)
    parser.add_argument("--json", required=True)
    parser.add_argument("--revision", default="")
    args = parser.parse_args()
    chimera = os.path.join(args.build, "chimera")
    fixed = ["--autoplay", "--pace", "fast", "--seed", "1", "--dt", "0.016667", "--sdk-delay", "0"]
    runs = {
        "null renderer, five levels won in a row": (
            "null",
            ["--null-renderer", "--attempts", "5", "--outcome", "win"] + fixed,
        ),
        "offscreen GL at 540x960, five levels won in a row": (
            "offscreen",
            ["--headless", "--size", "540x960", "--attempts", "5", "--outcome", "win"] + fixed,
        ),
        # Every program and state compiled afresh, as on a fresh install or a browser's first visit.
        "offscreen GL at 540x960 with an empty shader cache, the first level won": (
            "cold",
            ["--headless", "--size", "540x960", "--until", "outcome"] + fixed,
        ),
    }
    report = {
        "command": args.command,
        "revision": args.revision,
        "date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
        "machine": platform.node(),
        "system": platform.platform(),
        "cpus": os.cpu_count(),
        "rasteriser_threads": os.environ.get("LP_NUM_THREADS", "llvmpipe's default"),
        "runs": {},
    }
    for title, (renderer, arguments) in runs.items():
        environment = dict(os.environ, MESA_SHADER_CACHE_DISABLE="true") if renderer == "cold" else None
        run = summarise(play(renderer, chimera, arguments, args.out, environment))
        run["renderer"] = renderer
        report["runs"][title] = run
    report["scaling"] = scaling(chimera, args.out, fixed)
    benchmarks = read_benchmarks(args.out)
    report["comparisons"] = comparisons(benchmarks)
    report["benchmarks"] = benchmarks
    with open(args.json, "w") as f:
        json.dump(report, f, indent=1)
        f.write("\n")
    with open(args.markdown, "w") as f:
        f.write(markdown(report))
    failed = [t for t, r in report["runs"].items() if r["status"] != 0]
    for title in failed:
        print("bench: the run '%s' did not end well; see %s" % (title, args.out), file=sys.stderr)
    print("bench: wrote %s and %s" % (args.markdown, args.json), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
