#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with.
# Safe to run again: it installs only what is missing, and uses sudo when not root.
# With --web, the packages of the web page's build and browser test instead.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libglm-dev libstb-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-dev python3
  # The content check sorts a text's characters with HarfBuzz's Unicode tables.
  libharfbuzz-dev
  fonts-ipafont-gothic
  # Drawing the progress checker's puzzle chart (solve_check --chart, dot to SVG).
  graphviz
  # The clang build and the fuzz harnesses: libFuzzer and the sanitizer runtimes are in
  # libclang-rt-14-dev, llvm-symbolizer (readable fuzzer reports) in llvm-14.
  clang-14 libclang-rt-14-dev llvm-14
  # Checking the shell scripts (the suite's shellcheck test).
  shellcheck
)

# The web page (scripts/web.sh, scripts/web-test.sh): Debian's emscripten (with
# node-acorn and binaryen), dpkg-dev to unpack the libraries' source packages,
# fonttools to cut the font down, optipng to recompress the pictures, Chromium and npm
# for the browser test.
if [ "${1:-}" = "--web" ]; then
  packages=(cmake ninja-build python3 fonts-ipafont-gothic libstb-dev nlohmann-json3-dev libglm-dev
            emscripten node-acorn binaryen dpkg-dev fonttools optipng chromium)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
