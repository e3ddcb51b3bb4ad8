#!/usr/bin/env bash
# The fuzz targets for as long as asked, each from its seeds: how many inputs ran, how fast,
# what they reached, and whether anything was found. Builds nothing: build the ubsan-clang
# preset first (cmake --preset ubsan-clang && cmake --build --preset ubsan-clang).
#
#   bench/fuzz.sh [--runs N] [--seconds S] [--jobs J] [--workers W] [--build DIR] [TARGET...]
#
# --runs N     inputs per target (default 10000000, the goal: ten million with nothing found)
# --seconds S  and at most this time per target (whichever ends first)
# --jobs J     fuzzing processes at once (default 1; each takes one core)
# --workers W  processes per target (default 1), each with its own seed and its own share of
#              the runs (N / W) or the whole time; the table sums them
# --timeout S  seconds one input may take before it counts as a hang (default 10); raise it on a
#              machine short of memory, where every process can stall for seconds at once
# --build DIR  the build folder (default build/ubsan-clang)
# TARGET       map, record, template, script, recording, store (default all)
#
# A worker that finds something stops; its input is kept in DIR/tests/fuzz/long/TARGET.K/ and the
# script exits 1 once the rest are done. Logs: DIR/tests/fuzz/long/TARGET.K.log (K = 1..W).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=10000000
seconds=""
jobs=1
workers=1
timeout=10
build=$here/build/ubsan-clang
chosen=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) chosen+=("$1"); shift ;;
  esac
done
list=$build/tests/fuzz/targets.txt
if [[ ! -f $list ]]; then
  echo "fuzz.sh: no fuzz targets in $build (build the ubsan-clang preset first)" >&2
  exit 1
fi
if ! [[ $workers =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: --workers wants a whole number from 1, not '$workers'" >&2
  exit 2
fi
if ! [[ $timeout =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: --timeout wants whole seconds from 1, not '$timeout'" >&2
  exit 2
fi
limit=(-runs="$(((runs + workers - 1) / workers))" -timeout="$timeout")
[[ -n $seconds ]] && limit+=(-max_total_time="$seconds")
long=$build/tests/fuzz/long
mkdir -p "$long"

# Each worker leaves its log and its exit status beside its work folder.
run_one() {
  local run=$1 program=$2 status=0
  shift 2
  "$here/tests/fuzz/fuzz-run.sh" "$program" "$long/$run" "${limit[@]}" -- "$@" >"$long/$run.log" 2>&1 || status=$?
  echo "$status" >"$long/$run.status"
}

names=()
while read -r name program seeds; do
  if [[ ${#chosen[@]} -gt 0 && ! " ${chosen[*]} " =~ " $name " ]]; then continue; fi
  for ((worker = 1; worker <= workers; ++worker)); do
    while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
    rm -f "$long/$name.$worker.status"
    # shellcheck disable=SC2086  # the seed folders are one word each
    run_one "$name.$worker" "$program" $seeds &
  done
  names+=("$name")
done <"$list"
wait

failed=0
printf '%-10s %12s %9s %8s %8s %8s  %s\n' target executions seconds "exec/s" coverage "rss MB" result
# A target's figures over its workers: executions summed, the longest worker's seconds, the
# workers' rates summed, the highest coverage and memory.
for name in "${names[@]}"; do
  executed=0 took=0 rate=0 coverage=0 rss=0 result="nothing found"
  for ((worker = 1; worker <= workers; ++worker)); do
    log=$long/$name.$worker.log
    status=$(cat "$long/$name.$worker.status" 2>/dev/null || echo 1)
    stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -n 1; }
    worker_executed=$(stat number_of_executed_units)
    worker_rate=$(stat average_exec_per_sec)
    executed=$((executed + ${worker_executed:-0}))
    rate=$((rate + ${worker_rate:-0}))
    worker_rss=$(stat peak_rss_mb)
    worker_took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
    worker_coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    ((${worker_rss:-0} > rss)) && rss=$worker_rss
    ((${worker_took:-0} > took)) && took=$worker_took
    ((${worker_coverage:-0} > coverage)) && coverage=$worker_coverage
    if [[ $status -ne 0 ]]; then
      result="FOUND: see $log"
      failed=1
    fi
  done
  printf '%-10s %12s %9s %8s %8s %8s  %s\n' "$name" "${executed:-?}" "${took:-?}" "${rate:-?}" "${coverage:-?}" \
    "${rss:-?}" "$result"
done
exit $failed
