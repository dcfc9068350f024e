#!/usr/bin/env bash
# Builds the web page (scripts/web.sh) and tests it in headless Chromium
# (tests/web/web_test.mjs): the walkthrough to the ending, the reference screens, a
# reload and "Continue", and the start-up time. The page is served from 127.0.0.1.
# Screens compared are in build/web/test/shots, differences in build/web/test/failures.
#
#   scripts/web-test.sh [--content DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/web.sh "$@"

# screen_refs compares the pictures; any Linux build of the tools has it.
refs=""
for b in build/test build/release build/bench; do
  if [ -f "$b/CMakeCache.txt" ]; then
    cmake --build "$b" --target screen_refs >/dev/null
    refs="$b/tools/screen_refs"
    break
  fi
done
if [ -z "$refs" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target screen_refs
  refs=build/release/tools/screen_refs
fi

# puppeteer-core drives Debian's Chromium; it downloads no browser of its own.
export PUPPETEER_SKIP_DOWNLOAD=1
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
export ESCAPE_WEB_SITE="$PWD/build/web/site" ESCAPE_WEB_OUT="$PWD/build/web/test" ESCAPE_SCREEN_REFS="$PWD/$refs"
# The sanitizer build's leak checker knows the system's graphics libraries' leaks.
export LSAN_OPTIONS="suppressions=$PWD/tests/frontend/lsan.supp:print_suppressions=0"
# ESCAPE_WEB_ONLY=PATTERN runs only the tests whose names match (scripts/web-bench.sh).
only=()
[ -n "${ESCAPE_WEB_ONLY:-}" ] && only=(--test-name-pattern="$ESCAPE_WEB_ONLY")
(cd tests/web && node --test --test-concurrency=1 "${only[@]}" web_test.mjs)
