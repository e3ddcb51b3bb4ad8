#!/usr/bin/env bash
# The built-in player's forty-level campaign on one core, from a fresh data folder: real
# seconds, game seconds, how many times faster than real time, and peak resident memory.
# Builds nothing; fails only when the run itself fails (the goals are for people to read).
#   bench/autoplay.sh [BINARY] [CORE]
# BINARY defaults to build/release/game/socketjam, CORE to 2.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/release/game/socketjam}
core=${2:-2}
boards=40

if [ ! -x "$binary" ]; then
  echo "autoplay.sh: no game at $binary (build it: cmake --preset release && cmake --build --preset release)" >&2
  exit 1
fi
data=$(mktemp -d)
out=$(mktemp -d)
trap 'rm -rf "$data" "$out"' EXIT

status=0
taskset -c "$core" /usr/bin/time -v -o "$out/time" \
  "$binary" --headless --autoplay "$boards" --mode campaign --data-dir "$data" --seed 1 \
  >"$out/stdout" 2>"$out/stderr" || status=$?
if [ "$status" -ne 0 ]; then
  echo "autoplay.sh: the run failed (exit status $status)" >&2
  tail -n 5 "$out/stdout" "$out/stderr" >&2
  exit 1
fi

summary=$(grep '"summary":true' "$out/stdout" | tail -n 1)
field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p" <<<"$summary"; }
real=$(field realSeconds)
game=$(field gameSeconds)
rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$out/time")
if [ -z "$real" ] || [ -z "$game" ] || [ -z "$rss" ]; then
  echo "autoplay.sh: the run printed no summary line" >&2
  exit 1
fi
awk -v real="$real" -v game="$game" -v rss="$rss" -v boards="$boards" -v core="$core" 'BEGIN {
  printf "campaign of %d boards on core %d\n", boards, core
  printf "real seconds   %.3f\n", real
  printf "game seconds   %.2f\n", game
  printf "speed-up       %.0fx real time (goal: at least 200x)\n", (real > 0 ? game / real : 0)
  printf "peak RSS       %.1f MB (goal: under 96 MB)\n", rss / 1024
}'
