#!/usr/bin/env bash
# Runs the benchmarks (the bench preset's escape_bench) pinned to one core and writes
# a Markdown table of each measurement with its bare counterpart and the ratio, and
# the scaling of the scene benchmarks at 1x, 10x and 100x the demo's objects. The
# programs that the start and idle benchmarks run inherit the core. Takes about four
# minutes (the still screens are watched for five seconds a run).
#   tools/bench_table.sh [--build DIR] [--out FILE] [--core N]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
out=/dev/stdout
core=0
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        --core) core=$2; shift 2 ;;
        *) echo "usage: $0 [--build DIR] [--out FILE] [--core N]" >&2; exit 2 ;;
    esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each group in a process of its own: what one leaves behind (a heap grown by
# decoding every picture, say) would slow the next one down, game and bare alike.
groups=("LoadPictures|ReadPictureRows|ResolveAtlas" "ColdStart|IdleStill" "RedrawSdl" "Save" "Step|RedrawList|MovedRoomList|IdleFrame|Waiting|Solve")
for i in "${!groups[@]}"; do
    taskset -c "$core" "$build/benchmarks/escape_bench" --benchmark_filter="${groups[$i]}" --benchmark_format=json \
        --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$work/$i.json"
done
python3 - "$work"/*.json >"$out" <<'PY'
import json, sys
runs = {b["run_name"]: b for f in sys.argv[1:] for b in json.load(open(f))["benchmarks"]
        if b.get("aggregate_name") == "median"}
unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
def t(name):
    b = runs.get(name)
    # Wall time where the measurement is of it (programs run, saves waiting on the
    # disk); processor time otherwise.
    wall = "manual_time" in name or name.startswith("BM_Save")
    return None if b is None else (b["real_time"] if wall else b["cpu_time"]) * unit[b["time_unit"]]
def find(prefix):
    # Benchmarks with a fixed number of iterations carry it in their name.
    for name in runs:
        if name == prefix or name.startswith(prefix + "/iterations:"):
            return t(name)
    return None
def fmt(s):
    if s is None: return "-"
    return f"{s:.2f} s" if s >= 1 else f"{s*1e3:.2f} ms" if s >= 1e-3 else f"{s*1e6:.2f} µs"
def pct(s):  # processor seconds over the 5 s still
    return "-" if s is None else f"{s / 5 * 100:.2f} % of a core"
print("| What | Game | Bare program | Ratio |")
print("|---|---|---|---|")
rows = [("Cold start to the title on screen", "BM_ColdStartGame", "BM_ColdStartBare", fmt),
        ("Still title, processor", "BM_IdleStillGame", "BM_IdleStillBare", pct),
        ("Loading and decoding the demo's pictures, whole", "BM_LoadPicturesThroughLoader", "BM_LoadPicturesBare", fmt),
        ("Loading and reading the demo's pictures by rows, as uploaded", "BM_ReadPictureRowsThroughLoader",
         "BM_ReadPictureRowsBare", fmt),
        ("A save (one step, written whole and replaced)", "BM_SaveGame", "BM_SaveBare", fmt)]
rows += [(f"A forced redraw through SDL, {n}× the demo's objects", f"BM_ForcedRedrawSdl/{n}",
          f"BM_ForcedRedrawSdlBare/{n}", fmt) for n in (1, 10, 100)]
rows += [(f"A redraw with one room moving, {n}× the demo's objects", f"BM_TurnRedrawSdl/{n}",
          f"BM_TurnRedrawSdlBare/{n}", fmt) for n in (1, 10, 100)]
for what, a, b, show in rows:
    ta, tb = find(a), find(b)
    ratio = f"{ta/tb:.2f}×" if ta and tb else "-"
    print(f"| {what} | {show(ta)} | {show(tb)} | {ratio} |")
print()
print("| Per frame, engine only | 1× | 10× | 100× | 10× / 1× | 100× / 1× |")
print("|---|---|---|---|---|---|")
for what, name in [("Still step", "BM_StillStep"), ("Step, one room moving", "BM_OneMovingRoomStep"),
                   ("Draw list built anew", "BM_ForcedRedrawList"),
                   ("Draw list kept, one room moved", "BM_MovedRoomList")]:
    v = [t(f"{name}/{n}") for n in (1, 10, 100)]
    if None in v:
        continue
    print(f"| {what} | {fmt(v[0])} | {fmt(v[1])} | {fmt(v[2])} | {v[1]/v[0]:.1f} | {v[2]/v[0]:.1f} |")
r = t("BM_ResolveAtlasReferences/1000")
if r:
    print(f"\nResolving an atlas reference again: {r/1000*1e6:.2f} µs each.")
PY
