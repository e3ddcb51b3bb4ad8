#!/usr/bin/env bash
# The page, measured (figures for people to read; it fails only when a run fails):
#   download   every file the page fetches, raw and gzipped (gzip -9), and the total (goal
#              3 MB gzipped); the browser's own list of requests shows nothing else is fetched
#   start-up   navigation to the menu in headless Chromium, best and median of RUNS
#   frames     the built-in player solving level 40 in the page (SwiftShader draws on the
#              CPU): frames a second and milliseconds a frame
#   memory     the tab: the wasm heap, the JS heap, and the resident memory of its renderer
# Builds nothing: give the page folder of a web build (default build/web/page, the optimised
# preset: cmake --preset web && cmake --build --preset web). The page's test packages must be
# installed (tests/web/run.sh installs them, or npm ci --prefix tests/web).
#   bench/web.sh [PAGE_FOLDER] [RUNS]
# SJ_WEB_DPR sets the device pixel ratio (default a Pixel 7's 2.625).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
page=${1:-$here/build/web/page}
runs=${2:-5}
if [ ! -f "$page/socketjam.wasm" ]; then
  echo "web.sh: no page at $page (build it: cmake --preset web && cmake --build --preset web)" >&2
  exit 1
fi
if [ ! -d "$here/tests/web/node_modules/playwright-core" ]; then
  echo "web.sh: playwright-core is missing (npm ci --prefix tests/web)" >&2
  exit 1
fi

echo "download (what the page fetches; the server sends it as is, a real one would gzip it)"
total_raw=0
total_gz=0
for file in index.html page.css page.js socketjam.js socketjam.wasm socketjam.data; do
  raw=$(stat -c %s "$page/$file")
  gz=$(gzip -9 -c "$page/$file" | wc -c)
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + gz))
  printf "  %-16s %10d bytes  %10d gzipped\n" "$file" "$raw" "$gz"
done
printf "  %-16s %10d bytes  %10d gzipped (%.2f MB; the goal is 3 MB)\n" total "$total_raw" "$total_gz" \
  "$(echo "$total_gz / 1000000" | bc -l)"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 0.5
node "$here/bench/web-page.mjs" "http://127.0.0.1:$port/" "$runs"
