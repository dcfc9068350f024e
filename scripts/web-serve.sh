#!/usr/bin/env bash
# Serves the built web page (scripts/web.sh) on this machine only:
#
#   scripts/web-serve.sh [PORT]      then open http://127.0.0.1:PORT/ (default 8080)
#
# Any static file host serves build/web/site the same way.
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
[ -f "$site/index.html" ] || { echo "web-serve: no page in $site; build it with scripts/web.sh" >&2; exit 1; }
port="${1:-8080}"
echo "serving $site at http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
