#!/usr/bin/env bash
# The whole story played by the autoplay with seed 7 traces exactly the known story, line for line, on
# every build: 32-bit or 64-bit, x86 or ARM, signed or unsigned char. A recording made on one CPU must
# replay the same game on another.
# Usage: story_trace_test.sh expected-trace [emulator...] path/to/marevelle
set -euo pipefail
expected=$1; shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$@" --no-draw --autoplay --seed 7 --trace "$work/trace.txt" --data-dir "$work/data" >"$work/log" 2>&1 ||
  { echo "the story did not play to its end"; tail -20 "$work/log"; exit 1; }
if ! diff "$expected" "$work/trace.txt" >"$work/diff"; then
  echo "the story's trace differs from $expected ($(grep -c '^[<>]' "$work/diff") lines):"
  head -20 "$work/diff"
  exit 1
fi
echo "the story traced its $(wc -l <"$expected") known lines"
