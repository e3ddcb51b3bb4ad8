#!/usr/bin/env bash
# What each form of the game's sounds costs the desktop game: every sound as WAV, the songs'
# stems as Ogg Vorbis with the effects as WAV (what the release build ships), every sound as
# Ogg (what the page ships). For each: the asset folder's size on disk and gzipped, the
# instructions spent decoding sounds and in all (callgrind) over start-up and the first
# BOARDS boards, the CPU time of that run (best of three) and its peak resident memory.
#   bench/sound-cost.sh [BINARY] [WAV_ASSETS] [BOARDS]
# BINARY defaults to build/release/game/socketjam; WAV_ASSETS to an asset folder whose sounds
# are all WAV (build/dev/game/assets: the dev build leaves them so); BOARDS to 10.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/release/game/socketjam}
wav_assets=${2:-$here/build/dev/game/assets}
boards=${3:-10}
if [ ! -x "$binary" ]; then
  echo "sound-cost.sh: no game at $binary (build it: cmake --preset release && cmake --build --preset release)" >&2
  exit 1
fi
if [ -z "$(find "$wav_assets/Audio" -name '*.wav' -print -quit 2>/dev/null)" ]; then
  echo "sound-cost.sh: no WAV sounds below $wav_assets/Audio (build the dev preset)" >&2
  exit 1
fi
if [ -n "$(find "$wav_assets/Audio" -name '*.ogg' -print -quit)" ]; then
  echo "sound-cost.sh: $wav_assets already holds Ogg sounds; give a folder of WAVs" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -R "$wav_assets" "$work/wav"
cp -R "$wav_assets" "$work/stems-ogg"
"$here/tools/synth/encode-ogg.sh" "$work/stems-ogg/Audio/Beats"
cp -R "$wav_assets" "$work/all-ogg"
"$here/tools/synth/encode-ogg.sh" "$work/all-ogg/Audio"

play() {  # play ASSETS [wrapper...]: the built-in player on BOARDS boards from a fresh data folder
  local assets=$1
  shift
  local data
  data=$(mktemp -d "$work/data.XXXX")
  "$@" "$binary" --headless --autoplay "$boards" --mode campaign --data-dir "$data" --seed 1 --assets "$assets" >/dev/null
  rm -rf "$data"
}

printf '%-10s %9s %9s %14s %14s %9s %9s\n' form disk_MB gzip_MB decode_instr total_instr cpu_s rss_MiB
for form in wav stems-ogg all-ogg; do
  assets=$work/$form
  disk=$(du -sb "$assets" | awk '{ printf "%.1f", $1 / 1e6 }')
  gzipped=$(tar -C "$assets" -cf - . | gzip -6 | wc -c | awk '{ printf "%.1f", $1 / 1e6 }')
  play "$assets" valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" 2>/dev/null
  total=$(awk '/^summary:/ { print $2 }' "$work/cg.out")
  decode=$(callgrind_annotate --inclusive=yes --threshold=100 "$work/cg.out" 2>/dev/null |
    awk '/engine::Read(Wav|Ogg)\(/ { gsub(",", "", $1); sum += $1 } END { print sum + 0 }')
  best=""
  for _ in 1 2 3; do
    play "$assets" /usr/bin/time -f '%U %S %M' -o "$work/time" 2>/dev/null
    read -r user sys rss <"$work/time"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')
    if [ -z "$best" ] || awk -v a="$cpu" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$cpu best_rss=$rss; fi
  done
  printf '%-10s %9s %9s %14d %14d %9s %9.1f\n' "$form" "$disk" "$gzipped" "$decode" "$total" "$best" \
    "$(awk -v k="$best_rss" 'BEGIN { print k / 1024 }')"
done
