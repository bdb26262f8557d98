#!/usr/bin/env bash
# --scene: a run started in the birth care at task 4 with the autoplay going on from there, recorded;
# its replay starts in the same place and gives the same trace. A scene that does not exist or a task
# out of range ends with exit 2, a message naming it, and no file written.
# Usage: scene_start_test.sh path/to/marevelle
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$exe" --no-draw --seed 3 --scene birth-care --at 4 --autoplay --seconds 12 --data-dir "$work/data/" \
  --record "$work/run.replay" --trace "$work/run.trace" >"$work/run.log" 2>&1 \
  || { echo "the run failed"; cat "$work/run.log"; exit 1; }
grep -q '^start "birth-care" 4$' "$work/run.replay" || { echo "the recording does not say where it started"; exit 1; }
[ "$(grep -c 'game task done' "$work/run.trace")" -ge 4 ] || { echo "no task done after the start"; exit 1; }
"$exe" --no-draw --replay "$work/run.replay" --trace "$work/replay.trace" >"$work/replay.log" 2>&1 \
  || { echo "the replay failed"; cat "$work/replay.log"; exit 1; }
diff "$work/run.trace" "$work/replay.trace" || { echo "the replay differs from the run"; exit 1; }

refused() {
  local named=$1; shift
  set +e
  "$exe" --no-draw --seconds 1 --data-dir "$work/bad/" --trace "$work/bad.trace" --audio-out "$work/bad.wav" "$@" \
    >"$work/bad.log" 2>&1
  local code=$?
  set -e
  [ "$code" -eq 2 ] || { echo "$*: exit code $code"; cat "$work/bad.log"; exit 1; }
  grep -q -- "$named" "$work/bad.log" || { echo "$*: the message does not name $named"; cat "$work/bad.log"; exit 1; }
  [ ! -e "$work/bad.trace" ] && [ ! -e "$work/bad.wav" ] && [ ! -e "$work/bad" ] || { echo "$*: files written"; exit 1; }
}
refused '"lobby"' --scene lobby
refused "13 is out of range" --scene birth-care --at 13
refused "birth-care only" --scene telephone --at 2
echo "the scene start replays the same; bad scenes are refused"
