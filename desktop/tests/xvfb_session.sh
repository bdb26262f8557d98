# Shared by the window tests: a private Xvfb display, the launcher in a window on it, and clean-up.
# Source it, then call `open_window ARGS...`; it sets $work, $window and runs the launcher in the
# background with its log in $work/log. Exits 77 (test skipped) when Xvfb or xdotool is missing.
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

open_window() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$work/display")"
  "$exe" --data-dir "$work/data" --seed 1 "$@" >"$work/log" 2>&1 &
  app=$!
  window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Marevelle$' | head -n 1)
  [ -n "$window" ] || { echo "no window appeared"; cat "$work/log"; exit 1; }
}
