#!/usr/bin/env bash
# Runs the benchmarks (the bench preset's escape_bench) pinned to one core and writes
# a Markdown table of each measurement with its bare counterpart and the ratio, and
# the scaling of the scene benchmarks at 1x, 10x and 100x the demo's objects.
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
json=$(mktemp)
trap 'rm -f "$json"' EXIT
taskset -c "$core" "$build/benchmarks/escape_bench" --benchmark_format=json --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true >"$json"
python3 - "$json" >"$out" <<'PY'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
def t(name):
    b = runs.get(name)
    return None if b is None else b["cpu_time"] * unit[b["time_unit"]]
def fmt(s):
    return "-" if s is None else (f"{s*1e3:.2f} ms" if s >= 1e-3 else f"{s*1e6:.2f} µs")
print("| What | Engine | Bare | Ratio |")
print("|---|---|---|---|")
pairs = [("Loading the demo's pictures", "BM_LoadPicturesThroughLoader", "BM_LoadPicturesBare")]
for what, a, b in pairs:
    ta, tb = t(a), t(b)
    print(f"| {what} | {fmt(ta)} | {fmt(tb)} | {ta/tb:.2f}× |" if ta and tb else f"| {what} | {fmt(ta)} | {fmt(tb)} | - |")
print()
print("| Per frame | 1× | 10× | 100× | 10× / 1× | 100× / 1× |")
print("|---|---|---|---|---|---|")
for what, name in [("Still step", "BM_StillStep"), ("Step, one room moving", "BM_OneMovingRoomStep"),
                   ("Forced redraw (draw list)", "BM_ForcedRedrawList")]:
    v = [t(f"{name}/{n}") for n in (1, 10, 100)]
    if None in v:
        continue
    print(f"| {what} | {fmt(v[0])} | {fmt(v[1])} | {fmt(v[2])} | {v[1]/v[0]:.1f} | {v[2]/v[0]:.1f} |")
r = t("BM_ResolveAtlasReferences/1000")
if r:
    print(f"\nResolving an atlas reference again: {r/1000*1e6:.2f} µs each.")
PY
