#!/usr/bin/env bash
# What Ogg Vorbis does to the game's sounds: each WAV of an asset folder encoded as the build
# encodes it (oggenc -q QUALITY), decoded again by sox and held against the original.
#   bench/sound-quality.sh [ASSETS] [QUALITY]
# ASSETS defaults to the folder of WAVs the dev build makes (build/dev/game/assets), QUALITY
# to 3. Per file: both sizes, the waveform's signal-to-noise ratio, how far the level of four
# frequency bands moves (dB; Vorbis codes noise-like sound such as hi-hats as noise of the same
# spectrum, so their waveform SNR is low while the bands hold), and the jump at the loop's seam
# (last sample to first) before and after.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
assets=${1:-$here/build/dev/game/assets}
quality=${2:-3}
for tool in oggenc sox; do
  command -v "$tool" >/dev/null || { echo "sound-quality.sh: $tool not found (Debian's vorbis-tools, sox)" >&2; exit 1; }
done
mapfile -t sounds < <(find "$assets" -name '*.wav' | sort)
if [ "${#sounds[@]}" -eq 0 ]; then
  echo "sound-quality.sh: no WAV files below $assets (build the dev preset, whose build synthesises them)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The RMS level of a file, after the effects given (a band's filter).
rms() { local file=$1; shift; sox "$file" -n "$@" stat 2>&1 | awk '/^RMS +amplitude/ {print $3}'; }
db() { awk -v a="$1" -v b="$2" 'BEGIN { if (a <= 0 || b <= 0) print "-"; else printf "%+.1f", 20 * log(b / a) / log(10) }'; }
# The first and last sample, as text.
ends() { sox "$1" -t dat - 2>/dev/null | awk '!/^;/ { if (!seen) { first = $2; seen = 1 } last = $2 } END { print first, last }'; }

printf '%-28s %8s %7s %7s %7s %7s %7s %7s %9s\n' file wav_KB ogg_KB snr_dB "<500" 500-4k 4k-12k ">12k" seam
wav_total=0 ogg_total=0
for wav in "${sounds[@]}"; do
  name=${wav#"$assets"/}
  oggenc --quiet -q "$quality" -o "$work/a.ogg" "$wav"
  sox "$work/a.ogg" -b 16 "$work/a.wav"
  wav_bytes=$(stat -c %s "$wav") ogg_bytes=$(stat -c %s "$work/a.ogg")
  wav_total=$((wav_total + wav_bytes)) ogg_total=$((ogg_total + ogg_bytes))
  signal=$(rms "$wav")
  noise=$(sox -m -v 1 "$wav" -v -1 "$work/a.wav" -n stat 2>&1 | awk '/^RMS +amplitude/ {print $3}')
  snr=$(awk -v s="$signal" -v n="$noise" 'BEGIN { if (n <= 0) print "inf"; else printf "%.1f", 20 * log(s / n) / log(10) }')
  bands=""
  for band in "sinc -500" "sinc 500-4k" "sinc 4k-12k" "sinc 12k"; do
    # shellcheck disable=SC2086
    bands+=" $(db "$(rms "$wav" $band)" "$(rms "$work/a.wav" $band)")"
  done
  read -r first last < <(ends "$wav")
  read -r ofirst olast < <(ends "$work/a.wav")
  seam=$(awk -v a="$first" -v b="$last" -v c="$ofirst" -v d="$olast" \
    'BEGIN { x = a - b; y = c - d; printf "%.3f>%.3f", (x < 0 ? -x : x), (y < 0 ? -y : y) }')
  # shellcheck disable=SC2086
  printf '%-28s %8d %7d %7s %7s %7s %7s %7s %9s\n' "$name" $((wav_bytes / 1024)) $((ogg_bytes / 1024)) "$snr" $bands "$seam"
done
echo "in all: WAV $((wav_total / 1024)) KB, Ogg -q $quality $((ogg_total / 1024)) KB ($(awk -v w="$wav_total" -v o="$ogg_total" 'BEGIN { printf "%.1f", w / o }')x smaller)"
