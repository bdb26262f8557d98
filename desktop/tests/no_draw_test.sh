#!/usr/bin/env bash
# --no-draw runs the same game as a drawn headless run: the same trace, and the frames it saves (shots
# and the closing screenshot) are the very same pictures, byte for byte; one that saves no frame never
# makes its renderer (no GL driver loaded).
# Usage: no_draw_test.sh path/to/marevelle
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local name=$1; shift
  mkdir -p "$work/$name"
  "$exe" "$@" --seconds 3 --seed 5 --shots "$work/$name/shots" --every 0.75 --screenshot "$work/$name/last.png" \
    --trace "$work/$name/trace.txt" --data-dir "$work/$name/data" >"$work/$name/log" 2>&1
}
run drawn --headless
run undrawn --no-draw
status=0
for file in last.png trace.txt $(cd "$work/drawn/shots" && ls | sed 's|^|shots/|'); do
  cmp -s "$work/drawn/$file" "$work/undrawn/$file" || { echo "differs: $file"; status=1; }
done
[ "$(ls "$work/undrawn/shots" | wc -l)" -eq 5 ] || { echo "expected 5 shots"; ls "$work/undrawn/shots"; status=1; }
grep -q "renderer made for the first frame drawn" "$work/undrawn/log" || { echo "no renderer made to save"; status=1; }
LD_DEBUG=files "$exe" --no-draw --seconds 3 --seed 5 --data-dir "$work/bare-data" >"$work/bare.log" 2>&1 ||
  { echo "a run that saves nothing failed"; status=1; }
if grep -E "renderer made for the first frame drawn|file=[^ ]*(EGL|GLES|swrast)" "$work/bare.log" | head -3 | grep .; then
  echo "a run that saves nothing made its renderer"
  status=1
fi
[ $status -eq 0 ] && echo "the undrawn run saved the same frames and trace, and made no renderer to save nothing"
exit $status
