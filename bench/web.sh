#!/usr/bin/env bash
# The page, measured (figures for people to read; it fails only when a run fails):
#   download   every file the page fetches, raw and gzipped (gzip -9), and the total (goal
#              3 MB gzipped); the browser's own list of requests shows nothing else is fetched
#   start-up   navigation to the menu in headless Chromium, best and median of RUNS
#   frames     the built-in player solving level 40 in the page (SwiftShader draws on the
#              CPU): frames a second and milliseconds a frame
#   memory     the tab: the wasm heap, the JS heap, and the resident memory of its renderer
#   sound      the latency from the mix to the speaker, term by term, and the frames of silence
#              the audio worklet played (underruns) on level 1 and level 40, on a page served
#              cross-origin isolated (tools/web/serve.py; the mixer's own thread) and a plain one
# Builds nothing: give the page folder of a web build (default build/web/page, the optimised
# preset: cmake --preset web && cmake --build --preset web). The page's test packages must be
# installed (tests/web/run.sh installs them, or npm ci --prefix tests/web).
#   bench/web.sh [PAGE_FOLDER] [RUNS]
# SJ_WEB_DPR sets the device pixel ratio (default a Pixel 7's 2.625); SJ_WEB_AUDIO_QUEUES a comma
# list of queue lengths in frames to compare (default: the page's own choice).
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

# The page fetches one of its two programs: the one with threads where it is cross-origin
# isolated, the other elsewhere.
download() {
  local what=$1 program=$2
  shift 2
  echo "download, $what (what the page fetches; the server sends it as is, a real one would gzip it)"
  local total_raw=0 total_gz=0 file raw gz
  for file in index.html page.css page.js audio-worklet.js "$program.js" "$program.wasm" "$program.data" "$@"; do
    raw=$(stat -c %s "$page/$file")
    gz=$(gzip -9 -c "$page/$file" | wc -c)
    total_raw=$((total_raw + raw))
    total_gz=$((total_gz + gz))
    printf "  %-24s %10d bytes  %10d gzipped\n" "$file" "$raw" "$gz"
  done
  printf "  %-24s %10d bytes  %10d gzipped (%.2f MB; the goal is 3 MB)\n" total "$total_raw" "$total_gz" \
    "$(echo "$total_gz / 1000000" | bc -l)"
}
download "plain page" socketjam
download "isolated page" socketjam-threads socketjam-threads.worker.js

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
isolated_port=$(free_port)
python3 "$here/tools/web/serve.py" "$page" "$port" --plain >/dev/null 2>&1 &
server=$!
python3 "$here/tools/web/serve.py" "$page" "$isolated_port" >/dev/null 2>&1 &
isolated_server=$!
trap 'kill "$server" "$isolated_server" 2>/dev/null || true' EXIT
sleep 0.5
node "$here/bench/web-page.mjs" "http://127.0.0.1:$port/" "$runs" "http://127.0.0.1:$isolated_port/"
