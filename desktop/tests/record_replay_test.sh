#!/usr/bin/env bash
# Record and replay: a run in a real window under Xvfb, its play button clicked, recorded with
# --record; the recording replayed headless twice gives the window run's trace line for line, and a
# damaged recording is refused with a clear message and exit code 2.
# Usage: record_replay_test.sh path/to/marevelle   (exit 77: Xvfb or xdotool missing, the test is skipped)
set -euo pipefail
exe=$1
source "$(dirname "$0")/xvfb_session.sh"
# In a sanitizer build the window's system libraries (the session bus, the GL driver, unloaded before
# the leak check runs) keep allocations for the life of the process that would read as leaks of the
# window run. Only the window run goes unchecked; the headless replays stay leak-checked.
saved_asan=${ASAN_OPTIONS-}
export ASAN_OPTIONS="detect_leaks=0${saved_asan:+:$saved_asan}"
open_window --seconds 15 --trace "$work/window.trace" --record "$work/run.replay"
export ASAN_OPTIONS=$saved_asan

for _ in $(seq 1200); do
  grep -q 'file=Marevelle.mp3' "$work/window.trace" 2>/dev/null && break
  sleep 0.05
done
# Click the play button until the round fade starts (a slow machine may still be dropping it in).
for _ in $(seq 40); do
  grep -q "transition started scene=Phase1_TelephoneView" "$work/window.trace" && break
  xdotool mousemove --window "$window" 396 300 click 1 || true
  sleep 0.2
done
wait "$app" || { echo "the window run failed"; cat "$work/log"; exit 1; }
app=""
grep -q "transition started scene=Phase1_TelephoneView" "$work/window.trace" || { echo "play never answered"; exit 1; }
grep -q " touch-began " "$work/run.replay" || { echo "the recording holds no touch"; cat "$work/run.replay"; exit 1; }

for n in 1 2; do
  "$exe" --headless --replay "$work/run.replay" --trace "$work/replay$n.trace" >"$work/replay$n.log" 2>&1 \
    || { echo "replay $n failed"; cat "$work/replay$n.log"; exit 1; }
  diff "$work/window.trace" "$work/replay$n.trace" || { echo "replay $n differs from the window run"; exit 1; }
done

sed 's/touch-began/touch-begun/' "$work/run.replay" >"$work/damaged.replay"
set +e
"$exe" --headless --replay "$work/damaged.replay" >"$work/damaged.log" 2>&1
code=$?
set -e
[ "$code" -eq 2 ] || { echo "a damaged recording gave exit code $code"; cat "$work/damaged.log"; exit 1; }
grep -q "damaged" "$work/damaged.log" || { echo "no clear message for the damaged recording"; cat "$work/damaged.log"; exit 1; }
echo "the replays match the window run; the damaged recording is refused"
