#!/usr/bin/env bash
# Peak memory (resident set, KiB) of the game playing the demo's walkthrough offscreen
# from the title to the ending, without sound: the number that memory changes move.
#   tools/peak_memory.sh [--build DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
[ "${1:-}" = "--build" ] && build=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
python3 - "$build/app/escape" "$build/content" "$data" <<'PY'
import resource, subprocess, sys
game, content, data = sys.argv[1:4]
run = subprocess.run([game, "--content", content, "--data-dir", data, "--offscreen", "--no-audio",
                      "--size", "540x960", "--script", "tests/data/demo/walkthrough.txt"],
                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(f"walkthrough {'passed' if run.returncode == 0 else 'FAILED: ' + run.stderr.strip()[-300:]}; "
      f"peak resident memory {peak / 1024:.0f} MiB")
sys.exit(run.returncode)
PY
