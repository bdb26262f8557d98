#!/usr/bin/env bash
# The launcher's window opens under Xvfb, and a mouse click on the demo scene's menu item reaches the
# scene as a touch (the item's callback logs "demo: menu item activated").
# Usage: window_click_test.sh path/to/marevelle   (exit 77: Xvfb or xdotool missing, the test is skipped)
set -euo pipefail
exe=$1
source "$(dirname "$0")/xvfb_session.sh"
open_window --demo --seconds 30
sleep 0.5
# The item sits at design (480, 380); the 1024 x 768 window has its origin top left.
xdotool mousemove --window "$window" 480 388 click 1
for _ in $(seq 100); do
  grep -q "demo: menu item activated" "$work/log" && { echo "click reached the menu item"; exit 0; }
  sleep 0.05
done
echo "the click did not reach the menu item"
cat "$work/log"
exit 1
