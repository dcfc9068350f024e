#!/usr/bin/env bash
# Takes the reference screenshots of the demo game offscreen at four screen shapes and
# compares them with the committed ones (tests/data/references/<shape>/), or, with
# --rewrite, makes the new pictures the references and redraws the contact sheets
# (docs/references/<shape>.png).
#
#   scripts/references.sh [--rewrite] [--build DIR]
#
# Without --build it builds the test preset first; with it (the ctest test) it uses
# that build as it is. The script played is written by tests/data/demo/make_references.py
# from the scene and the walkthrough. Pictures and failures go to DIR/references/:
# on a mismatch the new comparison copy and a difference image are written there and
# named in the output. It also checks the memory the pictures took over each
# play-through against its ceiling (below).
set -euo pipefail
cd "$(dirname "$0")/.."

rewrite=0
build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --rewrite) rewrite=1 ;;
    --build) build="$2"; shift ;;
    *) echo "usage: scripts/references.sh [--rewrite] [--build DIR]" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$build" ]; then
  scripts/install-deps.sh
  cmake --preset test
  cmake --build --preset test
  build=build/test
fi

# name:size of each shape; the references are a third of the size each way, 32 levels
# a channel, and match within 24 per channel with 0.05 % of the pixels allowed beyond.
shapes="9x16:540x960 3x4:720x960 9x19.5:540x1170 16x9:960x540"
# Shapes the game cannot be played through at yet, if any. While such a shape has no
# references its run is tried and reported but does not fail; once --rewrite has
# written its references it is checked like the others.
pending=""
compare_options=(--scale 3 --levels 32 --tolerance 24 --allow 0.0005)
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf

build="$(cd "$build" && pwd)"
root="$PWD"
app="$build/app/escape"
tool="$build/tools/screen_refs"
content="$build/content"
out="$build/references"
for f in "$app" "$tool" "$content/Scenes/Main.scene.json"; do
  [ -e "$f" ] || { echo "references: $f is missing; build first" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
python3 tests/data/demo/make_references.py content/Scenes/Main.scene.json tests/data/demo/walkthrough.txt \
  "$out/script.txt" "$out/list.txt"

# The sanitizer build's leak checker is pointed at the suppressions for the system's
# graphics libraries, as the front end's tests are.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/tests/frontend/lsan.supp:print_suppressions=0"

play() {
  local shape="$1" size="$2"
  mkdir -p "$out/shots/$shape" "$out/data/$shape"
  (cd "$out/shots/$shape" &&
    "$app" --content "$content" --offscreen --no-audio --size "$size" --ads adtime=1000,autoclose \
      --data-dir "$out/data/$shape" --script "$out/script.txt" --stats >"$out/$shape.log" 2>&1) && touch "$out/$shape.done" || {
    echo "references: the game failed at $shape ($size):" >&2
    grep -E "script failed|ERROR|error" "$out/$shape.log" | head -5 >&2 || true
    echo "  log: $out/$shape.log" >&2
  }
}

# Two games at a time: each is one process, and CI has two cores.
jobs=$(( $(nproc) < 2 ? 1 : 2 ))
pids=()
status=0
for entry in $shapes; do
  play "${entry%%:*}" "${entry#*:}" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}"
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid"; done

# The memory ceiling of the play-through: the pictures uploaded stay within the
# renderer's budget, and the engine holds no picture decoded whole beside its texture:
# pictures go to the renderer a band of rows at a time (MiB; a picture that cannot be
# read by rows, an interlaced one, is decoded whole, and none of the demo's is).
engine_ceiling=1
check_memory() {
  local shape="$1" line
  line=$(grep -E '^pictures: ' "$out/$shape.log") || { echo "references: $shape: no picture memory line" >&2; return 1; }
  echo "   $line"
  python3 - "$line" "$engine_ceiling" <<'PY' || { echo "references: $shape: over the memory ceiling: $line" >&2; return 1; }
import re, sys
renderer, budget, engine = map(float, re.findall(r"([0-9.]+) MiB", sys.argv[1])[:3])
sys.exit(0 if renderer <= budget and engine <= float(sys.argv[2]) else 1)
PY
}

for entry in $shapes; do
  shape="${entry%%:*}" size="${entry#*:}"
  if [ -f "$out/$shape.done" ] && [ "$rewrite" -eq 0 ]; then check_memory "$shape" || status=1; fi
  if [ ! -f "$out/$shape.done" ]; then
    if [[ " $pending " == *" $shape "* ]] && [ ! -d "tests/data/references/$shape" ]; then
      echo "== $shape ($size): pending, the game cannot be played through here yet (above); not checked"
      continue
    fi
    status=1
    continue
  fi
  if [[ " $pending " == *" $shape "* ]] && [ "$rewrite" -eq 0 ]; then
    echo "== $shape plays through now: take it off the pending list in scripts/references.sh"
  fi
  if [ "$rewrite" -eq 1 ]; then
    "$tool" rewrite "$out/shots/$shape" "tests/data/references/$shape" "${compare_options[@]}"
    width="${size%x*}" height="${size#*x}"
    if [ "$width" -gt "$height" ]; then thumb=(--thumb 192 --columns 8); else thumb=(--thumb 108 --columns 14); fi
    mkdir -p docs/references
    "$tool" sheet "$out/shots/$shape" "$out/list.txt" "docs/references/$shape.png" "$font" "${thumb[@]}" \
      --levels 64 --title "${shape/x/:} ($size)"
  else
    echo "== $shape ($size)"
    "$tool" compare "tests/data/references/$shape" "$out/shots/$shape" "$out/failures/$shape" \
      "${compare_options[@]}" || status=1
  fi
done
if [ "$status" -ne 0 ] && [ "$rewrite" -eq 0 ]; then
  echo "references: screens differ from their references (above). If the change is meant," \
       "rewrite them with scripts/references.sh --rewrite and commit them." >&2
fi
exit "$status"
