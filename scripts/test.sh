#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset test
cmake --build --preset test
# Tests run on the virtual clock and in folders of their own, so they run side by side,
# one per core; arguments after the script's name go to ctest (and may set -j).
ctest --preset test -j "$(nproc)" "$@"
