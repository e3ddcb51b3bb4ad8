#!/usr/bin/env bash
# What a fresh ./test costs, as CI pays it: clones this repository's HEAD into an empty folder
# (nothing built, no compiler cache) and runs ./test there under `time`. user + sys is the
# figure to compare; real time depends on the cores and on what else the machine runs.
#   bench/test-cost.sh          # on every core
#   bench/test-cost.sh 0,1      # pinned to cores 0 and 1, as on a 2-core CI machine
# ./test prints the time of each configure, build and test step as it goes.
set -euo pipefail
cores=${1:-}
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/sj-test-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
git clone -q "$repo" "$work/repo"
cd "$work/repo"
# A compiler cache or launcher from the caller's environment would make a warm figure.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export CCACHE_DISABLE=1
TIMEFORMAT=$'\nfresh ./test: %0R s real, %0U s user, %0S s sys'
if [ -n "$cores" ]; then
  time taskset -c "$cores" ./test
else
  time ./test
fi
