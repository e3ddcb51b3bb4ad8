#!/usr/bin/env bash
# The long forms of the reliability runs (./test runs short ones): the kill test, the power-cut
# test, the monkey and the soaks, each printing its figures. Builds nothing; the dev build serves
# the kill, power-cut and monkey runs, the asan, ubsan-clang and dev builds the soaks.
#   bench/reliability.sh [SCALE [PART...]]
# SCALE multiplies the long form's sizes (default 1: 1,000 kills, 1,000 power cuts, 100,000
# monkey commands and 1,000 boards in each soak); PARTs are kill, power-cut, monkey and soak (default
# all of them). Work folders go under build/reliability/. Exit status 1 when any run failed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
scale=${1:-1}
shift || true
parts=("$@")
[ ${#parts[@]} -eq 0 ] && parts=(kill power-cut monkey soak)

dev=$here/build/dev
work=$here/build/reliability
mkdir -p "$work"
sized() { awk -v n="$1" -v s="$scale" 'BEGIN { v = int(n * s + 0.5); print (v < 1 ? 1 : v) }'; }
need() {
  if [ ! -x "$1" ]; then
    echo "reliability.sh: $1 is missing (build it: cmake --preset $2 && cmake --build --preset $2)" >&2
    exit 1
  fi
}

status=0
run() {
  local name=$1
  shift
  echo "== $name: $*"
  local started=$SECONDS
  if ! "$@"; then status=1; fi
  echo "   ($((SECONDS - started)) s)"
}

for part in "${parts[@]}"; do
  case $part in
    kill)
      need "$dev/tests/reliability/crash_test" dev
      run kill "$dev/tests/reliability/crash_test" kill --game "$dev/game/socketjam" \
        --shop-script "$here/tests/reliability/shop-spree.script" --work "$work/kill" --stops "$(sized 1000)" --seed 101
      ;;
    power-cut)
      need "$dev/tests/reliability/crash_test" dev
      run power-cut "$dev/tests/reliability/crash_test" power-cut --game "$dev/game/socketjam" \
        --cut-game "$dev/tests/reliability/socketjam_cut" --shop-script "$here/tests/reliability/shop-spree.script" \
        --work "$work/power-cut" --stops "$(sized 1000)" --seed 102
      ;;
    monkey)
      need "$dev/tests/reliability/monkey" dev
      run monkey "$dev/tests/reliability/monkey" --game "$dev/game/socketjam" --assets "$dev/game/assets" \
        --work "$work/monkey" --commands "$(sized 100000)" --seed 103 \
        --must-reach MENU,INGAME,INGAME_TIME,RESULT,RESULT_TIME,LOSE,SHOP,SETTINGS,LEAVE
      ;;
    soak)
      # The sanitizer builds look for errors and leaks over the long run; the plain build's
      # resident memory is the game's own, without a sanitizer's bookkeeping.
      for preset in asan ubsan-clang dev; do
        need "$here/build/$preset/tests/reliability/soak" "$preset"
        run "soak ($preset)" "$here/build/$preset/tests/reliability/soak" --game "$here/build/$preset/game/socketjam" \
          --work "$work/soak-$preset" --boards "$(sized 1000)" --seed 104
      done
      ;;
    *)
      echo "reliability.sh: no part '$part' (kill, power-cut, monkey, soak)" >&2
      exit 2
      ;;
  esac
done
exit $status
