#!/usr/bin/env bash
# Builds the web page: build/web/site/ holds index.html, index.js, index.wasm and
# index.data (the demo content and the font), ready for any static file host.
#
#   scripts/web.sh [--content DIR]
#
# The content is assembled by a Linux build (its tools run on Linux): DIR, else the
# release build's, else the test build's, else the release build is made for it. The
# label font is cut down to the characters the game can show (hiragana, katakana,
# ASCII and every character in the content and the game's own texts).
set -euo pipefail
cd "$(dirname "$0")/.."

content=""
while [ $# -gt 0 ]; do
  case "$1" in
    --content) content="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--content DIR]" >&2; exit 2 ;;
  esac
  shift
done

scripts/install-deps.sh --web
scripts/web-libs.sh
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

if [ -z "$content" ]; then
  for preset in release test; do
    if [ -f "build/$preset/CMakeCache.txt" ]; then
      cmake --build "build/$preset" --target demo_content >/dev/null
      content="build/$preset/content"
      break
    fi
  done
fi
if [ -z "$content" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target demo_content
  content=build/release/content
fi
[ -f "$content/Scenes/Main.scene.json" ] || { echo "web: $content holds no demo content" >&2; exit 1; }
content="$(cd "$content" && pwd)"

# The page's copy of the content: the game's files only, the pictures recompressed
# (optipng: the same pixels in fewer bytes, a fifth less over all). Pictures already
# recompressed and not changed since are kept.
packed=build/web/content
mkdir -p "$packed"
(cd "$content" && find Scenes Assets -type f; ls *.png *.spriteatlas 2>/dev/null) | sort >build/web/content-files.txt
(cd "$packed" && find . -type f -printf '%P\n' | sort) | comm -13 build/web/content-files.txt - |
  (cd "$packed" && xargs -r rm -f)
todo=()
while IFS= read -r f; do
  if [ ! -f "$packed/$f" ] || [ "$content/$f" -nt "$packed/$f" ]; then
    mkdir -p "$(dirname "$packed/$f")"
    cp "$content/$f" "$packed/$f"
    [[ "$f" == *.png ]] && todo+=("$packed/$f")
  fi
done <build/web/content-files.txt
if [ ${#todo[@]} -gt 0 ]; then
  echo "web: recompressing ${#todo[@]} pictures"
  printf '%s\0' "${todo[@]}" | xargs -0 -n 4 -P "${WEB_JOBS:-2}" optipng -quiet -o1 -strip all
  # optipng keeps the old time; the copy must read as newer than its source.
  touch "${todo[@]}"
fi
content="$PWD/$packed"

# The font: IPA Gothic cut to what the game can show. Glyph outlines and hinting are
# kept, so labels look as they do on Linux.
mkdir -p build/web
font_full=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
font=build/web/ipag-game.ttf
chars=build/web/font-chars.txt
python3 - "$chars" app content engine game progress puzzles hints ads audio devtools layout "$content/Scenes" <<'EOF'
import pathlib, sys
out, *roots = sys.argv[1:]
chars = set(chr(c) for c in range(0x20, 0x7F))
chars |= set(chr(c) for c in range(0x3000, 0x3100))   # punctuation, hiragana, katakana
chars |= set(chr(c) for c in range(0xFF01, 0xFF5F))   # full-width forms
chars |= {"\uFFFD"}                                   # drawn for bad text
for root in roots:
    for p in pathlib.Path(root).rglob("*"):
        if p.suffix in (".json", ".cpp", ".h", ".py", ".txt") and p.is_file():
            chars |= {c for c in p.read_text(encoding="utf-8", errors="ignore") if ord(c) >= 0x80}
pathlib.Path(out).write_text("".join(sorted(chars)), encoding="utf-8")
EOF
if [ ! -f "$font" ] || [ "$chars" -nt "$font" ]; then
  pyftsubset "$font_full" --text-file="$chars" --output-file="$font" --layout-features='*' \
    --name-IDs='*' --notdef-outline --hinting
fi

cmake --preset web -DESCAPE_WEB_CONTENT="$content" -DESCAPE_WEB_FONT="$PWD/$font" >/dev/null
cmake --build --preset web -j 4

site=build/web/site
rm -rf "$site"
mkdir -p "$site"
cp app/web/index.html build/web/app/web/index.{js,wasm,data} "$site/"
echo "web: $site"
for f in "$site"/index.{wasm,data,js,html}; do
  awk -v n="$(basename "$f")" -v a="$(stat -c %s "$f")" -v b="$(gzip -9c "$f" | wc -c)" \
    'BEGIN { printf "  %-11s %7.2f MB, %7.2f MB compressed (gzip -9)\n", n, a / 1048576, b / 1048576 }'
done
