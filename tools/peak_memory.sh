#!/usr/bin/env bash
# Memory of the game over the demo, screen by screen: plays the reference screenshots'
# script (every room, close-up view, hint and the ending, tests/data/demo/make_references.py)
# offscreen at 540x960 without sound, and prints for each screen the resident memory
# and the pictures: those it draws from, those held (uploaded to the renderer, decoded
# in the engine); then the peaks over the whole run.
#   tools/peak_memory.sh [--build DIR] [--all]     (default build/release; --all: every screen)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
all=0
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --all) all=1; shift ;;
        *) echo "usage: $0 [--build DIR] [--all]" >&2; exit 2 ;;
    esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 tests/data/demo/make_references.py content/Scenes/Main.scene.json tests/data/demo/walkthrough.txt \
    "$work/script.txt"
mkdir -p "$work/shots" "$work/data"
app="$(cd "$build" && pwd)/app/escape"
content="$(cd "$build" && pwd)/content"
(cd "$work/shots" && python3 - "$app" "$content" "$work/data" "$work/script.txt" "$all" <<'PY')
import re, resource, subprocess, sys
game, content, data, script, every = sys.argv[1:6]
run = subprocess.run([game, "--content", content, "--data-dir", data, "--offscreen", "--no-audio",
                      "--size", "540x960", "--ads", "adtime=1000,autoclose", "--script", script, "--stats"],
                     capture_output=True, text=True)
if run.returncode != 0:
    print("the play-through FAILED: " + run.stderr.strip()[-300:])
    sys.exit(run.returncode)
rows = [m.groups() for m in re.finditer(
    r"memory at (\S+)\.png: resident ([0-9.]+) MiB; pictures ([0-9.]+) MiB in the renderer, ([0-9.]+) MiB decoded"
    r" in the engine, ([0-9.]+) MiB on screen",
    run.stdout)]
# The first screen of each kind (the name without its number), or every one.
seen, shown = set(), []
for name, rss, renderer, engine, screen in rows:
    kind = re.sub(r"[-_]?\d+$", "", name)
    if every == "1" or kind not in seen:
        seen.add(kind)
        shown.append((name, rss, renderer, engine, screen))
print("| Screen | Resident | Pictures on screen | Pictures in the renderer | Decoded in the engine |")
print("|---|---|---|---|---|")
for name, rss, renderer, engine, screen in shown:
    print(f"| {name} | {float(rss):.0f} MiB | {float(screen):.1f} MiB | {float(renderer):.1f} MiB | {float(engine):.1f} MiB |")
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
summary = re.search(r"^pictures: .*$", run.stdout, re.M)
print(f"\n{len(rows)} screens; peak resident memory {peak:.0f} MiB; {summary.group(0) if summary else ''}")
PY
