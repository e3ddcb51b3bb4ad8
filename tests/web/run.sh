#!/usr/bin/env bash
# The page's tests: builds the browser build (web-test preset), serves it on a free local port
# and plays it in Debian's Chromium through playwright-core (pinned in package-lock.json, no
# browser download). Installs what is missing first.
#   tests/web/run.sh NATIVE_GAME     (the native program, for the script run headless)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
if [ "$#" -ne 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 NATIVE_GAME (the native socketjam program)" >&2
  exit 2
fi
native=$(realpath "$1")
source tools/deps.sh
sj_ensure_packages "${SJ_BUILD_PACKAGES[@]}" "${SJ_WEB_PACKAGES[@]}" "${SJ_WEB_TEST_PACKAGES[@]}"
sj_ensure_command npm npm

# Installed again whenever the lock file changed since the last install.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.installed-lock.json; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
  cp tests/web/package-lock.json tests/web/node_modules/.installed-lock.json
fi

# SJ_WEB_HOST_SYNTH: a native synth program already built (./test passes the dev build's), so
# the page's build makes its sounds with it instead of building one of its own.
host_synth=${SJ_WEB_HOST_SYNTH:+$(realpath "$SJ_WEB_HOST_SYNTH")}
cmake --preset web-test -DSJ_HOST_SYNTH="$host_synth" >/dev/null
cmake --build --preset web-test -j "${SJ_WEB_JOBS:-$(nproc)}"

page=build/web-test/page
# Two servers of the page: a plain one (not cross-origin isolated: the build without threads)
# and one that isolates it (the build whose mixer has a thread of its own).
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
isolated_port=$(free_port)
python3 tools/web/serve.py "$page" "$port" --plain >/dev/null 2>&1 &
server=$!
python3 tools/web/serve.py "$page" "$isolated_port" >/dev/null 2>&1 &
isolated_server=$!
trap 'kill "$server" "$isolated_server" 2>/dev/null || true' EXIT
# The servers answer before the tests begin.
for address in "http://127.0.0.1:$port/" "http://127.0.0.1:$isolated_port/"; do
  for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('$address')" 2>/dev/null && break
    sleep 0.1
  done
done
SJ_WEB_URL="http://127.0.0.1:$port/" SJ_WEB_ISOLATED_URL="http://127.0.0.1:$isolated_port/" SJ_NATIVE_GAME="$native" \
  node --test --test-concurrency=1 tests/web/page.test.mjs
