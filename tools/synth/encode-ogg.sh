#!/usr/bin/env bash
# Turns every WAV below a folder into Ogg Vorbis beside it (Debian's vorbis-tools), for the
# builds that ship compressed sounds: the page always, the desktop game in its release build.
# Each WAV is removed once its Ogg is whole; on any failure the script names the file and
# exits non-zero, leaving the WAVs it did not convert, so a caller that works in a folder of
# its own can throw that folder away.
#   encode-ogg.sh DIR
# SJ_OGG_QUALITY (oggenc -q, default 3) trades size for fidelity; SJ_OGG_JOBS (default 4)
# encodes that many files at once.
set -euo pipefail
if [ "$#" -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 DIR (a folder holding .wav files)" >&2
  exit 2
fi
dir=$1
quality=${SJ_OGG_QUALITY:-3}
if ! command -v oggenc >/dev/null; then
  echo "$0: oggenc not found (it is in Debian's vorbis-tools)" >&2
  exit 1
fi
mapfile -d '' sounds < <(find "$dir" -name '*.wav' -print0)
if [ "${#sounds[@]}" -eq 0 ]; then
  echo "$0: no .wav files below $dir" >&2
  exit 1
fi

# A failed encode can leave a partial .ogg behind: each file is encoded under a name of its own
# and moved into place only when oggenc reports success.
encode_one() {
  local wav=$1 ogg=${1%.wav}.ogg
  if ! oggenc --quiet -q "$SJ_OGG_QUALITY_USED" -o "$ogg.partial" "$wav" || [ ! -s "$ogg.partial" ]; then
    rm -f "$ogg.partial"
    echo "encode-ogg.sh: could not encode $wav" >&2
    return 1
  fi
  mv "$ogg.partial" "$ogg"
  rm "$wav"
}
export -f encode_one
export SJ_OGG_QUALITY_USED=$quality
printf '%s\0' "${sounds[@]}" | xargs -0 -n 1 -P "${SJ_OGG_JOBS:-4}" bash -c 'encode_one "$0"' || {
  echo "$0: some sounds below $dir were not encoded" >&2
  exit 1
}
