#!/usr/bin/env bash
# Builds the whole project with clang 14 and the fuzz harnesses of fuzz/ (the fuzz
# preset: libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer), then runs each
# harness for SECONDS (default 60; 0 runs until stopped), $FUZZ_JOBS at once (default:
# the number of cores).
#
#   scripts/fuzz.sh [seconds-per-target] [target...]    targets: fuzz/fuzz_<target>.cpp
#
# The seeds are the project's own files (scenes, scripts, the demo's built pictures,
# sounds, sidecars and atlases, the clips inside the scenes) and the small hand-made
# ones of fuzz/seeds. Inputs that reach new code are kept in build/fuzz/corpus/<target>
# for the next run. An input that crashes a harness is written to
# build/fuzz/findings/<target>/ (or $FUZZ_FINDINGS/<target>/); its path, the report and
# the command that replays it are printed, and the script exits non-zero. $FUZZ_FLAGS
# go to libFuzzer as well (say "-fork=4 -ignore_crashes=1" to go on past a crash).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [seconds-per-target] [target...]" >&2
  exit 2
}
seconds=60
if [ $# -gt 0 ]; then
  case "$1" in
    '' | *[!0-9]*) usage ;;
  esac
  seconds=$1
  shift
fi

scripts/install-deps.sh
cmake --preset fuzz
cmake --build --preset fuzz

bin=build/fuzz/fuzz
content=build/fuzz/content
findings="${FUZZ_FINDINGS:-$PWD/build/fuzz/findings}"
jobs="${FUZZ_JOBS:-$(nproc)}"

all=()
for f in fuzz/fuzz_*.cpp; do
  t="${f#fuzz/fuzz_}"
  all+=("${t%.cpp}")
done
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
# Runs without an end all go at once.
[ "$seconds" -gt 0 ] || jobs=${#targets[@]}
for t in "${targets[@]}"; do
  [ -x "$bin/fuzz_$t" ] || { echo "no fuzz target '$t' (targets: ${all[*]})" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# Links the files found under DIR (at most MAX kilobytes each) into the seed folder.
link() {
  local out=$1 max=$2 dir=$3
  shift 3
  [ -d "$dir" ] || return 0
  find "$dir" -type f "$@" -size -"$max"k -print0 |
    while IFS= read -r -d '' f; do ln -sf "$PWD/$f" "$out/$(echo "$f" | tr / _)"; done
}

# The animation clips held by scene files (top-level "clips", inline in states).
extract_clips() {
  python3 - "$1" content/Scenes/*.scene.json tests/data/*/Scenes/*.scene.json <<'EOF'
import json, pathlib, re, sys
out = pathlib.Path(sys.argv[1])
def walk(value, found):
    if isinstance(value, dict):
        if "tracks" in value or "events" in value:
            found.append(value)
        else:
            for v in value.values():
                walk(v, found)
    elif isinstance(value, list):
        for v in value:
            walk(v, found)
for name in sys.argv[2:]:
    text = re.sub(r"^\s*//.*$", "", pathlib.Path(name).read_text(), flags=re.M)
    try:
        doc = json.loads(text)
    except ValueError:
        continue
    found = []
    walk(doc, found)
    for i, clip in enumerate(found):
        (out / f"{pathlib.Path(name).stem}-{i}.json").write_text(json.dumps(clip))
EOF
}

# Scenes above 64 KB are left out: each run of one costs more than it teaches.
seeds() {
  local t=$1 out=$2
  case "$t" in
    ad_options) link "$out" 4 fuzz/seeds/ad_options ;;
    atlas) link "$out" 64 fuzz/seeds/atlas; link "$out" 64 "$content" -name '*.spriteatlas' ;;
    clip) extract_clips "$out" ;;
    png) link "$out" 16 "$content" -name '*.png' ;;
    progress) link "$out" 4 fuzz/seeds/progress ;;
    scene) link "$out" 64 content/Scenes; link "$out" 64 tests/data -name '*.scene.json' ;;
    script) link "$out" 32 tests/data/scripts; link "$out" 32 tests/data/demo -name '*.txt' ;;
    sprite_meta) link "$out" 4 "$content" -name '*.meta.json' ;;
    text) link "$out" 4 fuzz/seeds/text ;;
    wav) link "$out" 16 "$content" -name '*.wav' ;;
    *) echo "fuzz target '$t' has no seeds in scripts/fuzz.sh" >&2; return 1 ;;
  esac
}

# Harnesses of JSON files take the JSON dictionary (the flags go into the array `dict`).
dictionary() {
  dict=()
  case "$1" in
    atlas | clip | progress | scene | sprite_meta) dict=("-dict=fuzz/json.dict") ;;
  esac
}

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] || symbolizer="$(command -v llvm-symbolizer || true)"

run() {
  local t=$1
  local log="$work/$t.log" seed="$work/seeds/$t" corpus="build/fuzz/corpus/$t"
  mkdir -p "$seed" "$corpus" "$findings/$t" "$work/tmp/$t"
  seeds "$t" "$seed" || { echo fail >"$work/$t.status"; return; }
  local dict
  dictionary "$t"
  if TMPDIR="$work/tmp/$t" ASAN_SYMBOLIZER_PATH="$symbolizer" UBSAN_OPTIONS=print_stacktrace=1 \
    "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=20 -close_fd_mask=2 -print_final_stats=1 "${dict[@]}" ${FUZZ_FLAGS:-} \
    -artifact_prefix="$findings/$t/" "$corpus" "$seed" >"$log" 2>&1 </dev/null; then
    echo pass >"$work/$t.status"
    echo "fuzz_$t: no fault; $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1)," \
      "$(ls "$seed" | wc -l) seeds, corpus $(ls "$corpus" | wc -l)"
  else
    echo fail >"$work/$t.status"
    local input
    input="$(grep -o 'Test unit written to .*' "$log" | tail -1 | sed 's/^Test unit written to //' || true)"
    echo "FAILED fuzz_$t:"
    sed -n '/^==[0-9]*==ERROR\|runtime error\|^fuzz: /,$p' "$log" | grep -v '^MS: \|^Base64: \|^0x' | head -n 60
    [ -n "$input" ] || tail -n 30 "$log"
    if [ -n "$input" ]; then
      echo "  crashing input: $input"
      [ "$(stat -c %s "$input")" -le 4096 ] && echo "  input (base64): $(base64 -w0 "$input")"
      echo "  replay: $bin/fuzz_$t $input"
    fi
  fi
}

if [ "$seconds" -gt 0 ]; then
  echo "fuzzing ${targets[*]}: $seconds s each, $jobs at once"
else
  echo "fuzzing ${targets[*]} until stopped"
fi
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$t" &
done
wait

passed=0 failed=0
for t in "${targets[@]}"; do
  if [ "$(cat "$work/$t.status" 2>/dev/null)" = pass ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
