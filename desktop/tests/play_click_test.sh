#!/usr/bin/env bash
# The game in a real window under Xvfb: once the title screen's buttons are in place, a mouse click on
# the play button starts the round fade into the first story scene (seen in the event trace).
# Usage: play_click_test.sh path/to/marevelle   (exit 77: Xvfb or xdotool missing, the test is skipped)
set -euo pipefail
exe=$1
source "$(dirname "$0")/xvfb_session.sh"
open_window --seconds 120 --trace "$work/trace"

# The title is spoken one second after it is built, while the play button is still dropping in.
for _ in $(seq 1200); do
  grep -q 'file=Marevelle.mp3' "$work/trace" 2>/dev/null && break
  sleep 0.05
done
grep -q 'file=Marevelle.mp3' "$work/trace" || { echo "the title never came"; cat "$work/trace"; exit 1; }
# The play button lands on design (396, 409) by its bottom centre (window origin top left, 1024 x 768);
# click until it answers, since a slow machine may still be dropping it in.
for _ in $(seq 40); do
  xdotool mousemove --window "$window" 396 300 click 1
  for _ in $(seq 10); do
    grep -q "transition started scene=Phase1_TelephoneView" "$work/trace" && { echo "play started the round fade"; exit 0; }
    sleep 0.05
  done
done
echo "the click on play did not start the round fade"
cat "$work/trace"
exit 1
