#!/usr/bin/env bash
# The fuzz targets for as long as asked, each from its seeds: how many inputs ran, how fast,
# what they reached, and whether anything was found. Builds nothing: build the asan-clang
# preset first (cmake --preset asan-clang && cmake --build --preset asan-clang).
#
#   bench/fuzz.sh [--runs N | --seconds S] [--jobs J] [--build DIR] [TARGET...]
#
# --runs N     inputs per target (default 10000000, the goal: ten million with nothing found)
# --seconds S  or a time per target instead
# --jobs J     targets fuzzed at once (default 1; each takes one core)
# --build DIR  the build folder (default build/asan-clang)
# TARGET       map, record, template, script, recording, store (default all)
#
# A target that finds something stops; its input is kept in DIR/tests/fuzz/long/TARGET/ and the
# script exits 1 once the rest are done. Logs: DIR/tests/fuzz/long/TARGET.log.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=10000000
seconds=""
jobs=1
build=$here/build/asan-clang
chosen=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) chosen+=("$1"); shift ;;
  esac
done
list=$build/tests/fuzz/targets.txt
if [[ ! -f $list ]]; then
  echo "fuzz.sh: no fuzz targets in $build (build the asan-clang preset first)" >&2
  exit 1
fi
limit=(-runs="$runs")
[[ -n $seconds ]] && limit=(-max_total_time="$seconds")
long=$build/tests/fuzz/long
mkdir -p "$long"

# Each run leaves its log and its exit status beside its work folder.
run_one() {
  local name=$1 program=$2 status=0
  shift 2
  "$here/tests/fuzz/fuzz-run.sh" "$program" "$long/$name" "${limit[@]}" -- "$@" >"$long/$name.log" 2>&1 || status=$?
  echo "$status" >"$long/$name.status"
}

names=()
while read -r name program seeds; do
  if [[ ${#chosen[@]} -gt 0 && ! " ${chosen[*]} " =~ " $name " ]]; then continue; fi
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
  rm -f "$long/$name.status"
  # shellcheck disable=SC2086  # the seed folders are one word each
  run_one "$name" "$program" $seeds &
  names+=("$name")
done <"$list"
wait

failed=0
printf '%-10s %12s %9s %8s %8s %8s  %s\n' target executions seconds "exec/s" coverage "rss MB" result
for name in "${names[@]}"; do
  status=$(cat "$long/$name.status" 2>/dev/null || echo 1)
  log=$long/$name.log
  stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -n 1; }
  executed=$(stat number_of_executed_units)
  rate=$(stat average_exec_per_sec)
  rss=$(stat peak_rss_mb)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  result="nothing found"
  if [[ $status -ne 0 ]]; then
    result="FOUND: see $log"
    failed=1
  fi
  printf '%-10s %12s %9s %8s %8s %8s  %s\n' "$name" "${executed:-?}" "${took:-?}" "${rate:-?}" "${coverage:-?}" \
    "${rss:-?}" "$result"
done
exit $failed
