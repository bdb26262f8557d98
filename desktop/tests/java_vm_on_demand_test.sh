#!/usr/bin/env bash
# The launcher opens the Java VM only for --java-shell: libjvm is no needed library of it, a run
# without the shell loads it at no point, and a shell asked for with a VM library that cannot be
# opened is one clear log line while the game plays on.
# Usage: java_vm_on_demand_test.sh path/to/marevelle path/to/readelf
set -euo pipefail
exe=$1
readelf=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
if "$readelf" -d "$exe" | grep -i 'NEEDED.*libjvm'; then
  echo "libjvm is a needed library of the launcher"
  status=1
fi
LD_DEBUG=files "$exe" --no-draw --frames 30 --seed 1 --data-dir "$work/plain" >"$work/plain.log" 2>&1 ||
  { echo "a run without the shell failed"; cat "$work/plain.log"; status=1; }
if grep -i 'libjvm' "$work/plain.log" | head -3 | grep .; then
  echo "a run without the shell loaded libjvm"
  status=1
fi
MAREVELLE_LIBJVM=/nonexistent/libjvm.so "$exe" --java-shell --no-draw --frames 30 --seed 1 \
  --data-dir "$work/missing" >"$work/missing.log" 2>&1 ||
  { echo "a run with a missing VM library did not end cleanly"; cat "$work/missing.log"; status=1; }
if ! grep -q 'java shell: cannot open the Java VM library "/nonexistent/libjvm.so"' "$work/missing.log"; then
  echo "no log line for the missing VM library"
  cat "$work/missing.log"
  status=1
fi
[ $status -eq 0 ] && echo "the launcher opens the Java VM only when a shell is asked for"
exit $status
