#!/usr/bin/env bash
# Instructions of the GLES 3 backend's Draw per frame on the level-40-sized frame, split into
# our code (the bench program, which links the engine statically) and the driver's (Mesa,
# LLVM, libc), counted by callgrind around Draw alone.
#   bench/callgrind_gles3.sh build/bench/bench/bench_gles3 [level40|level40_noshadows] [FRAMES]
set -euo pipefail
program=$1
scenario=${2:-level40}
frames=${3:-20}
out=$(mktemp -d)
# One rasteriser thread keeps valgrind's serialised run short; it changes nothing in our code.
LP_NUM_THREADS=1 SJ_CALLGRIND_SCENARIO=$scenario SJ_CALLGRIND_REPS=$frames \
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg.out" "$program" >"$out/stdout" 2>"$out/log" || {
  cat "$out/log" >&2
  exit 1
}
cat "$out/stdout"
by_object=$(python3 "$(dirname "$0")/callgrind_by_object.py" "$(basename "$program")" "$out"/cg.out*)
echo "$by_object" | head -8
ours=$(echo "$by_object" | awk '/ in / {gsub(",", "", $1); print $1}')
total=$(echo "$by_object" | awk '/ total$/ {gsub(",", "", $1); print $1}')
echo "$scenario: $((ours / frames)) instructions a frame in our code, $((total / frames)) with the driver ($frames frames)"
rm -rf "$out"
