#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
# Without a display ($DISPLAY and $WAYLAND_DISPLAY empty) the game runs offscreen for a
# few seconds, writes a screenshot and exits, unless the arguments say otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (\$DISPLAY and \$WAYLAND_DISPLAY are empty): running offscreen."
  if [ $# -eq 0 ]; then
    mkdir -p build
    set -- --offscreen --seconds 3 --screenshot build/offscreen.png --stats
  else
    set -- --offscreen "$@"
  fi
fi
exec build/release/app/escape "$@"
