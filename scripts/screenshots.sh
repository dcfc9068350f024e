#!/usr/bin/env bash
# Plays the demo game offscreen from the title to the ending and writes the pictures
# of docs/screenshots (title, rooms, a close-up three views deep, a solved dial, the
# hint window with an opened hint, a full-screen advertisement, the ending, home).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
mkdir -p docs/screenshots
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
build/release/app/escape --offscreen --no-audio --size 540x960 --ads adtime=3000,autoclose \
  --data-dir "$data" --script tests/data/demo/screenshots.txt
ls docs/screenshots
