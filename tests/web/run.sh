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
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
# The server answers before the tests begin.
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
SJ_WEB_URL="http://127.0.0.1:$port/" SJ_NATIVE_GAME="$native" \
  node --test --test-concurrency=1 tests/web/page.test.mjs
