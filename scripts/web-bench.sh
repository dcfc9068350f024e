#!/usr/bin/env bash
# Start-up: the web page, from loading it in headless Chromium to a title that can be
# tapped, against the Linux game's cold start (release build, offscreen, no sound)
# to its first frame with the title. Both are medians of three; the page's time
# includes fetching its files from 127.0.0.1 and compiling the WebAssembly.
#
#   scripts/web-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
ESCAPE_WEB_ONLY="start-up" scripts/web-test.sh --content build/release/content >build/web/bench.log 2>&1 ||
  { tail -30 build/web/bench.log; exit 1; }

probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
# "wait 17": one frame; the title's button is then drawn.
printf 'wait 17\nexpect visible UI/Title/NewGame\n' >"$probe/title.txt"
runs=()
for _ in 1 2 3; do
  start=$(date +%s%N)
  SDL_VIDEODRIVER=dummy build/release/app/escape --offscreen --no-audio --data-dir "$probe/data" \
    --script "$probe/title.txt" >/dev/null 2>&1
  runs+=($(( ($(date +%s%N) - start) / 1000000 )))
done
native=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p)
web="$(cat build/web/test/startup.json)"
echo "Linux game, cold start to the title drawn (median of ${runs[*]} ms): $native ms"
echo "web page, load to the title drawn and tappable (after its fade-in): $web"
