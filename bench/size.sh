#!/usr/bin/env bash
# What the shipped game weighs: the stripped size of a built game, then what each object file
# and library brings into it, biggest first, from the linker's map of that binary, and its code
# by family of function (bench/size_by_symbol.py: templates, handlers, decoders, classes).
#   bench/size.sh [BINARY] [ROWS]
# BINARY defaults to build/release/game/socketjam (its map, BINARY.map, is written by the
# release build); ROWS (default 30) limits the table.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/release/game/socketjam}
rows=${2:-30}
if [ ! -x "$binary" ]; then
  echo "size.sh: no game at $binary (build it: cmake --preset release && cmake --build --preset release)" >&2
  exit 1
fi
stripped=$(mktemp)
trap 'rm -f "$stripped"' EXIT
strip -o "$stripped" "$binary"
bytes=$(stat -c %s "$stripped")
echo "stripped: $bytes bytes ($(awk -v b="$bytes" 'BEGIN { printf "%.2f", b / 1e6 }') MB)"
size -A "$stripped" | awk '$1 ~ /^\.(text|rodata|data|data\.rel\.ro|bss|eh_frame|gcc_except_table)$/ { printf "  %-20s %9d\n", $1, $2 }'
if [ -f "$binary.map" ]; then
  python3 "$here/bench/size_by_object.py" "$binary.map" "$rows"
else
  echo "(no linker map at $binary.map: no table by object)"
fi
echo
python3 "$here/bench/size_by_symbol.py" "$binary" "$rows"
