#!/usr/bin/env bash
# Makes the asset tree the page packs into its one asset file: the authored assets, and the
# synthesiser's sounds encoded as Ogg Vorbis (Debian's vorbis-tools), which the engine's Ogg
# reader decodes at load. The WAVs the desktop plays are 10 times the size.
#   pack-assets.sh AUTHORED_ASSETS SYNTH_PROGRAM OUT_DIR
# SJ_OGG_QUALITY (oggenc -q, default 3) trades size for fidelity.
set -euo pipefail
if [ "$#" -ne 3 ]; then
  echo "usage: $0 AUTHORED_ASSETS SYNTH_PROGRAM OUT_DIR" >&2
  exit 2
fi
authored=$1 synth=$2 out=$3
quality=${SJ_OGG_QUALITY:-3}
for tool in oggenc "$synth"; do
  if ! command -v "$tool" >/dev/null; then
    echo "$0: $tool not found (oggenc is in Debian's vorbis-tools)" >&2
    exit 1
  fi
done

# Made whole in a fresh folder and swapped in, so a failed run leaves no half-converted tree.
work="$out.partial"
rm -rf "$work"
mkdir -p "$work"
cp -R "$authored"/. "$work"/
"$synth" --out "$work" >/dev/null
mapfile -d '' sounds < <(find "$work" -name '*.wav' -print0)
if [ "${#sounds[@]}" -eq 0 ]; then
  echo "$0: the synthesiser made no sounds in $work" >&2
  exit 1
fi
printf '%s\0' "${sounds[@]}" | xargs -0 -n 8 -P "${SJ_PACK_JOBS:-4}" oggenc --quiet -q "$quality"
for wav in "${sounds[@]}"; do
  [ -s "${wav%.wav}.ogg" ] || { echo "$0: no Ogg made of $wav" >&2; exit 1; }
  rm "$wav"
done
rm -rf "$out"
mv "$work" "$out"
