#!/usr/bin/env bash
# The long random players: builds the suite optimised with UndefinedBehaviorSanitizer
# (the monkey preset, build/monkey; only the test program) and plays the demo and the
# test game headless with several fixed seeds, with and without the developer key O,
# EVENTS events each (default 125000; 1,000,000 in all), $MONKEY_JOBS at once
# (default: the number of cores).
#
#   scripts/monkey.sh [events-per-run]
#
# Each run's summary is printed; a failing run prints its report, with the command that
# plays it again up to the failing event, and the script exits non-zero. Logs are kept
# in build/monkey/runs/.
set -euo pipefail
cd "$(dirname "$0")/.."

events=125000
if [ $# -gt 0 ]; then
  case "$1" in
    '' | *[!0-9]*) echo "usage: scripts/monkey.sh [events-per-run]" >&2; exit 2 ;;
  esac
  events=$1
fi

scripts/install-deps.sh
cmake --preset monkey
cmake --build --preset monkey

bin=build/monkey/tests/escape_tests
logs=build/monkey/runs
jobs="${MONKEY_JOBS:-$(nproc)}"
rm -rf "$logs"
mkdir -p "$logs"

# game, seed, when the key O may be pressed (any: at any moment; never; rest: only
# while no sequence runs).
runs=(
  "demo 1 any" "demo 2 any" "demo 3 any"
  "demo 4 never" "demo 5 never" "demo 6 rest"
  "test 1 any" "test 2 never"
)

play() {
  local game=$1 seed=$2 keyo=$3
  local name="$game-$seed-$keyo"
  if MONKEY_GAME="$game" MONKEY_SEED="$seed" MONKEY_EVENTS="$events" MONKEY_KEY_O="$keyo" \
    UBSAN_OPTIONS=print_stacktrace=1 "$bin" --gtest_filter='MonkeyLongRun.*' >"$logs/$name.log" 2>&1 </dev/null; then
    echo pass >"$logs/$name.status"
    echo "$name: $(grep -o '^monkey seed [0-9]*: [0-9]* events, [0-9]* starts' "$logs/$name.log" | sed 's/^monkey seed [0-9]*: //')"
  else
    echo fail >"$logs/$name.status"
    echo "FAILED $name:"
    sed -n '/^monkey: seed/,/replay:/p' "$logs/$name.log" | head -n 100
    grep -q '^monkey: seed' "$logs/$name.log" || tail -n 40 "$logs/$name.log"
  fi
}

echo "random players: ${#runs[@]} runs of $events events, $jobs at once"
start=$(date +%s)
for r in "${runs[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  # shellcheck disable=SC2086 # the run's three words are its arguments
  play $r &
done
wait

failed=0
for r in "${runs[@]}"; do
  read -r game seed keyo <<<"$r"
  [ "$(cat "$logs/$game-$seed-$keyo.status" 2>/dev/null)" = pass ] || failed=$((failed + 1))
done
echo "random players: $((${#runs[@]} - failed)) passed, $failed failed, $((${#runs[@]} * events)) events in $(($(date +%s) - start)) s"
[ "$failed" -eq 0 ]
