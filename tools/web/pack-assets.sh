#!/usr/bin/env bash
# Makes the asset tree the page packs into its one asset file: the authored assets, and the
# synthesiser's sounds encoded as Ogg Vorbis (Debian's vorbis-tools), which the engine's Ogg
# reader decodes at load (tools/synth/encode-ogg.sh, which the desktop release build uses for
# its songs' stems too).
#   pack-assets.sh AUTHORED_ASSETS SYNTH_PROGRAM OUT_DIR
# SJ_OGG_QUALITY (oggenc -q, default 3) trades size for fidelity.
set -euo pipefail
if [ "$#" -ne 3 ]; then
  echo "usage: $0 AUTHORED_ASSETS SYNTH_PROGRAM OUT_DIR" >&2
  exit 2
fi
authored=$1 synth=$2 out=$3
quality=${SJ_OGG_QUALITY:-3}
if ! command -v "$synth" >/dev/null; then
  echo "$0: $synth not found" >&2
  exit 1
fi

# Made whole in a fresh folder and swapped in, so a failed run leaves no half-converted tree.
work="$out.partial"
rm -rf "$work"
mkdir -p "$work"
cp -R "$authored"/. "$work"/
"$synth" --out "$work" >/dev/null
# Every sound, effects too: the page pays for bytes downloaded more than for decoding.
SJ_OGG_QUALITY=$quality SJ_OGG_JOBS=${SJ_PACK_JOBS:-4} "$(dirname "$0")/../synth/encode-ogg.sh" "$work"
rm -rf "$out"
mv "$work" "$out"
