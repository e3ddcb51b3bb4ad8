#!/usr/bin/env bash
# The game in a window, drawn by Mesa's llvmpipe (no GPU needed):
#   start-up   process start to the first drawn frame (the loading screen) on the offscreen
#              driver, best and median of RUNS (the game's own log line, and the whole run of
#              one frame from outside)
#   memory     peak resident memory of a window playing a board: a real X window under Xvfb
#              when xvfb-run is installed, else the offscreen driver
#   frames     frame time at 540 x 960 while the built-in player solves level 40 (the run
#              goes as fast as it can offscreen, so wall time over frames is the frame time)
# Builds nothing; fails only when a run fails (the goals are for people to read).
#   bench/window.sh [BINARY] [RUNS]
# BINARY defaults to build/release/game/socketjam. Set LP_NUM_THREADS to choose llvmpipe's
# threads, MESA_SHADER_CACHE_DISABLE=true for cold shader compiles.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/release/game/socketjam}
runs=${2:-7}

if [ ! -x "$binary" ]; then
  echo "window.sh: no game at $binary (build it: cmake --preset release && cmake --build --preset release)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
best() { sort -n | head -n 1; }

# Start-up: the game logs when its first frame reached the window. A returning player's: the
# data folder is made by a first run that is not counted (a fresh one costs the settings
# database's creation, a few disk syncs).
: >"$work/first"
: >"$work/whole"
rm -rf "$work/data"
SDL_VIDEODRIVER=offscreen "$binary" --frames 1 --seed 1 --data-dir "$work/data" >/dev/null 2>&1
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  SDL_VIDEODRIVER=offscreen "$binary" --frames 1 --seed 1 --data-dir "$work/data" >/dev/null 2>"$work/log"
  end=$(date +%s%N)
  sed -n 's/.*first frame drawn \([0-9]*\) ms.*/\1/p' "$work/log" >>"$work/first"
  echo $(((end - start) / 1000000)) >>"$work/whole"
done
if [ ! -s "$work/first" ]; then
  echo "window.sh: the game logged no first frame" >&2
  cat "$work/log" >&2
  exit 1
fi
printf 'start-up, offscreen    first frame %s ms best, %s ms median (goal: under 150 ms); whole one-frame run %s ms median\n' \
  "$(best <"$work/first")" "$(median <"$work/first")" "$(median <"$work/whole")"

# Peak memory of a window playing one board.
if command -v xvfb-run >/dev/null; then
  where="an Xvfb window"
  run=(xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/time -v -o "$work/time")
else
  where="an offscreen window"
  run=(env SDL_VIDEODRIVER=offscreen /usr/bin/time -v -o "$work/time")
fi
rm -rf "$work/data"
"${run[@]}" "$binary" --autoplay 1 --seed 1 --data-dir "$work/data" >"$work/stdout" 2>"$work/log" || {
  echo "window.sh: the windowed run failed" >&2
  tail -n 5 "$work/log" >&2
  exit 1
}
rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
awk -v rss="$rss" -v where="$where" 'BEGIN { printf "peak RSS, %s    %.1f MB playing a board (goal: under 150 MB)\n", where, rss / 1024 }'

# Frame time on level 40: the player solves it offscreen as fast as frames go.
rm -rf "$work/data"
SDL_VIDEODRIVER=offscreen "$binary" --autoplay 1 --level 40 --seed 1 --data-dir "$work/data" >"$work/stdout" 2>"$work/log"
summary=$(grep '"summary":true' "$work/stdout" | tail -n 1)
field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p" <<<"$summary"; }
real=$(field realSeconds)
game=$(field gameSeconds)
awk -v real="$real" -v game="$game" 'BEGIN {
  frames = game * 60
  printf "frame time, level 40   %.2f ms a frame over %d frames at 540 x 960 (%.0f fps; the budget is 16.7 ms)\n",
         1000 * real / frames, frames, frames / real
}'
