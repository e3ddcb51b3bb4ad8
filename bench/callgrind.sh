#!/usr/bin/env bash
# Instruction counts per repetition of a bench scenario, independent of machine load.
#   bench/callgrind.sh BENCH_PROGRAM SCENARIO [REPS]
# e.g. bench/callgrind.sh build/bench/bench/bench_frame tweens1000_routines1000 200
set -euo pipefail
program=$1
scenario=$2
reps=${3:-100}
out=$(mktemp -d)
SJ_CALLGRIND_SCENARIO=$scenario SJ_CALLGRIND_REPS=$reps \
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg.out" "$program" >/dev/null 2>"$out/log" || {
  cat "$out/log" >&2
  exit 1
}
total=0
for file in "$out"/cg.out*; do
  ir=$(awk '/^summary:/ {print $2}' "$file")
  [ -n "$ir" ] && total=$((total + ir))
done
echo "$scenario: $((total / reps)) instructions per repetition ($reps repetitions)"
rm -rf "$out"
