#!/usr/bin/env bash
# Runs one fuzz target on its seeds: every seed first, then new inputs for as long as the
# libFuzzer flags given allow (-max_total_time=S, -runs=N).
#
#   tests/fuzz/fuzz-run.sh PROGRAM WORK [libFuzzer flags...] -- SEED_FOLDER... [--replay FOLDER...]
#
# Folders after --replay are only replayed, each file whole, before the fuzzing starts: shipped
# files too large to be good starting points (a template of 200 KB parses a hundred times
# slower than one of 2 KB). New inputs the run finds go to WORK/found, never into the committed
# corpus; the first crash, leak or timeout stops the run with its input written to WORK/ and
# the run fails. Fix the fault, then commit that input to tests/fuzz/corpus/<target>/ so every
# later run replays it.
set -euo pipefail
program=$1
work=$2
shift 2
flags=()
while [[ $# -gt 0 && $1 != "--" ]]; do
  flags+=("$1")
  shift
done
[[ $# -gt 0 ]] && shift
seeds=()
replays=()
while [[ $# -gt 0 && $1 != "--replay" ]]; do
  [[ -d $1 ]] && seeds+=("$1")
  shift
done
[[ $# -gt 0 ]] && shift
for folder in "$@"; do
  [[ -d $folder ]] && replays+=("$folder")
done

rm -rf "$work/found"
mkdir -p "$work/found"
# -timeout: an input that takes seconds is a hang; -rss_limit_mb: two gigabytes is a leak
# or an unbounded allocation (the sanitizers add their own share on top of the game's).
common=(-artifact_prefix="$work/" -timeout=10 -rss_limit_mb=2048)
failed() {
  echo "fuzz-run: $(basename "$program") failed; the input is in $work/ (crash-*, leak-*, timeout-*, oom-*)." >&2
  echo "fuzz-run: replay it with: $program <that file>; once fixed, commit it to its corpus folder." >&2
  exit 1
}
if [[ ${#replays[@]} -gt 0 ]]; then
  mapfile -t files < <(find "${replays[@]}" -type f | sort)
  "$program" "${common[@]}" "${files[@]}" >"$work/replay.log" 2>&1 || { cat "$work/replay.log" >&2; failed; }
  echo "fuzz-run: replayed ${#files[@]} files whole"
fi
"$program" "${common[@]}" -print_final_stats=1 "${flags[@]}" "$work/found" "${seeds[@]}" || failed
