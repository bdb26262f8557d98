#!/usr/bin/env bash
# The launcher's window opens under Xvfb, and a mouse click on the demo scene's menu item reaches the
# scene as a touch (the item's callback logs "demo: menu item activated").
# Usage: window_click_test.sh path/to/marevelle   (exit 77: Xvfb or xdotool missing, the test is skipped)
set -euo pipefail
exe=$1
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb or xdotool is not installed; skipping"
  exit 77
fi
work=$(mktemp -d)
app=""
xvfb=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

"$exe" --demo --seconds 30 --data-dir "$work/data" --seed 1 >"$work/log" 2>&1 &
app=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Marevelle$' | head -n 1)
[ -n "$window" ] || { echo "no window appeared"; cat "$work/log"; exit 1; }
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
