#!/usr/bin/env bash
# The monkey from the command line: a short run (MONKEY_EVENTS, 100000 unless told) spread over every
# scene ends with status 0 and its figures, with events in every scene and nothing over its limits; a
# monkey killed by an abort leaves a replay of its input that the launcher reads and plays back.
#   monkey_test.sh MAREVELLE_BINARY
set -euo pipefail
marevelle=$1
events=${MONKEY_EVENTS:-100000}
seed=${MONKEY_SEED:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$marevelle" --headless --no-draw --monkey "$events" --seed "$seed" --data-dir "$work/data" >"$work/run.log" 2>&1 || {
  tail -40 "$work/run.log"
  echo "FAIL: the monkey run failed (seed $seed)"
  exit 1
}
summary=$(grep 'monkey: seed' "$work/run.log")
echo "$summary"
for scene in Main_Screen Phase1_TelephoneView ivra_hospital_outer Phase3_OperationRoomView Brith_care; do
  if [[ $summary =~ $scene\ ([0-9]+) ]] && ((BASH_REMATCH[1] > 0)); then :; else
    echo "FAIL: no monkey events in $scene"
    exit 1
  fi
done
[[ $summary == *" 0 frames over 700 ms"* && $summary == *" 0 stuck periods"* ]] || { echo "FAIL: $summary"; exit 1; }

# A crash: the abort's last words write the replay, which reads back and plays.
cd "$work"
"$marevelle" --headless --no-draw --monkey 100000000 --seed 5 --data-dir "$work/crash-data" >"$work/crash.log" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q 'scene replaced\|Main_Screen' "$work/crash.log" 2>/dev/null && break; sleep 0.1; done
sleep 1
kill -ABRT "$pid"
status=0
wait "$pid" || status=$?
((status != 0)) || { echo "FAIL: the aborted monkey exited with 0"; exit 1; }
grep -q 'monkey: CRASHED (seed 5)' "$work/crash.log" || { tail -5 "$work/crash.log"; echo "FAIL: no crash line with the seed"; exit 1; }
[[ -s monkey-5.replay ]] || { echo "FAIL: no replay written"; exit 1; }
"$marevelle" --headless --no-draw --replay monkey-5.replay >"$work/replay.log" 2>&1 || {
  tail -5 "$work/replay.log"
  echo "FAIL: the crash's replay does not play"
  exit 1
}
echo "PASS"
