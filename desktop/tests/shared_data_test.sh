#!/usr/bin/env bash
# Several launchers started together over one data folder, round after round: every one ends with
# status 0, none reads a damaged store or fails to write one, nothing is ever set aside, and the store
# holds the game's keys after every round (rounds over an empty folder and over the last round's store).
#   shared_data_test.sh MAREVELLE_BINARY [ROUNDS [LAUNCHERS]]   (the test command runs 20 rounds of 4)
set -euo pipefail
marevelle=$1
rounds=${2:-20}
launchers=${3:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
for ((round = 1; round <= rounds; round++)); do
  # Every other round starts from an empty folder: all of them write their first store at once.
  ((round % 2 == 0)) || rm -rf "$data"
  pids=()
  for ((n = 0; n < launchers; n++)); do
    "$marevelle" --no-draw --frames 20 --seed "$n" --data-dir "$data" >"$work/log.$n" 2>&1 &
    pids+=($!)
  done
  for ((n = 0; n < launchers; n++)); do
    wait "${pids[$n]}" || { cat "$work/log.$n"; echo "FAIL: round $round: launcher $n failed"; exit 1; }
    if grep -E 'store: ' "$work/log.$n" | grep -vq 'store set\|store flush$'; then
      grep 'store: ' "$work/log.$n"
      echo "FAIL: round $round: launcher $n had trouble with the store"
      exit 1
    fi
  done
  if compgen -G "$data/marevelle.plist.corrupt*" >/dev/null; then
    echo "FAIL: round $round: a store was set aside"; ls -la "$data"; exit 1
  fi
  grep -q '<key>SpineResetData</key>' "$data/marevelle.plist" ||
    { echo "FAIL: round $round: the store lost its keys"; cat "$data/marevelle.plist"; exit 1; }
done
echo "$rounds rounds of $launchers launchers over one data folder: no store lost or set aside"
