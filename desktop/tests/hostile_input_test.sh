#!/usr/bin/env bash
# The launcher given what a hostile user would give it: a folder or a FIFO as the recording, a FIFO as
# the store file, a file or an unwritable folder as --data-dir, --frames 0, a huge argument, and a
# hang-up (SIGHUP) in the middle of a run. Each ends promptly with a clear message and the right status;
# the hang-up as SIGTERM does, the store flushed and the recording and trace finished. The autoplay
# over a package with every file damaged gives up.
#   hostile_input_test.sh MAREVELLE_BINARY
set -euo pipefail
marevelle=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Runs the launcher with a time limit; sets $code and leaves its output in $work/out.
run() {
  set +e
  timeout 60 "$marevelle" "$@" >"$work/out" 2>&1
  code=$?
  set -e
  ((code != 124)) || fail "$* did not end (it waited on something)"
}
expect() {
  local want=$1 text=$2
  ((code == want)) || { cat "$work/out"; fail "exit status $code, not $want"; }
  grep -qF -- "$text" "$work/out" || { cat "$work/out"; fail "no line saying: $text"; }
}

mkdir "$work/folder"
mkfifo "$work/fifo"
run --no-draw --replay "$work/folder"
expect 2 "cannot replay \"$work/folder\": it is a folder, not a regular file"
run --no-draw --replay "$work/fifo"
expect 2 "cannot replay \"$work/fifo\": it is not a regular file"

mkdir "$work/data"
mkfifo "$work/data/marevelle.plist"
run --no-draw --frames 10 --data-dir "$work/data"
expect 0 "store: cannot read \"$work/data/marevelle.plist\" (it is not a regular file)"
[[ -p $work/data/marevelle.plist ]] || fail "the FIFO in place of the store was not left alone"

touch "$work/plain"
run --no-draw --frames 10 --data-dir "$work/plain"
expect 1 "the data folder \"$work/plain\" is not a folder"
run --no-draw --frames 10 --data-dir /proc/1
expect 1 "the data folder \"/proc/1\" cannot be written"

run --no-draw --frames 0
expect 2 "--frames needs a positive whole number"
long=$(head -c 100000 /dev/zero | tr '\0' x)
run "--$long"
expect 2 "unknown option --xxxx"
(($(wc -c <"$work/out") < 10000)) || fail "a long argument was echoed whole ($(wc -c <"$work/out") bytes)"

# Every file of the package damaged: the autoplay gives up instead of running for ever.
assets=$(dirname "$0")/../../assets
mkdir "$work/broken"
for file in "$assets"/*; do head -c 10 "$file" >"$work/broken/$(basename "$file")"; done
run --no-draw --autoplay --seed 7 --assets "$work/broken" --data-dir "$work/broken-data"
expect 1 "autoplay: giving up: nothing moved on for 180 s of game time"

# A hang-up once the game has started: the store, the recording and the trace are complete.
mkdir "$work/hup"
"$marevelle" --no-draw --data-dir "$work/hup" --record "$work/hup.replay" --trace "$work/hup.trace" \
  >"$work/out" 2>&1 &
app=$!
for _ in $(seq 600); do
  [[ -s $work/hup/marevelle.plist ]] && break
  sleep 0.05
done
kill -HUP "$app"
set +e
wait "$app"
code=$?
set -e
expect 0 "launcher: SIGHUP received at frame"
grep -q '<key>SpineResetData</key>' "$work/hup/marevelle.plist" || fail "the store was not flushed"
tail -1 "$work/hup.replay" | grep -q '^checksum ' || fail "the recording was not finished"
"$marevelle" --no-draw --replay "$work/hup.replay" >"$work/replay.log" 2>&1 ||
  { cat "$work/replay.log"; fail "the hang-up's recording does not replay"; }
echo "hostile input at the launcher: every case ends promptly with its message"
