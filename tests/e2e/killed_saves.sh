#!/usr/bin/env bash
# Saves killed with SIGKILL at random moments: the icon on disk is always the old or the new
# whole file, and the next save of it removes whatever temporary a killed save left.
# MORVANE_KILLED_SAVES sets the number of runs (default 200).
set -uo pipefail
EDITOR="$MORVANE_BINARY_DIR/morvane"
CORPUS="$MORVANE_CORPUS_DIR/files"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
runs=${MORVANE_KILLED_SAVES:-200}

cd "$TMP"
cp "$EDITOR" "$MORVANE_BINARY_DIR/morvanik.hlp" .
# The flipped picture, saved once in peace: each killed run flips and saves many times, so
# the file on disk must be one of the two.
cp "$CORPUS/checker.ico" flipped.ico
printf 'key Alt+I\nkey H\nkey Alt+F\nkey S\ncheck file flipped.ico size 766\n' >flip.session
./morvane --session flip.session flipped.ico 2>err.txt || fail "the flip and save ended with $?: $(cat err.txt)"
cmp -s flipped.ico "$CORPUS/checker.ico" && fail "the flip changed nothing"

{
    for _ in $(seq 400); do printf 'key Alt+I\nkey H\nkey Alt+F\nkey S\n'; done
} >saves.session
cp "$CORPUS/checker.ico" face.ico
left=0
for run in $(seq "$runs"); do
    ./morvane --session saves.session face.ico 2>/dev/null &
    pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 300)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cmp -s face.ico "$CORPUS/checker.ico" || cmp -s face.ico flipped.ico ||
        fail "run $run left face.ico neither old nor new: $(stat -c %s face.ico) bytes"
    compgen -G '.face.ico.??????' >/dev/null && left=$((left + 1))
done
# One save in peace removes what the killed ones left.
printf 'key Alt+F\nkey S\n' >once.session
./morvane --session once.session face.ico 2>err.txt || fail "the last save ended with $?: $(cat err.txt)"
if compgen -G '.face.ico.??????' >/dev/null; then fail "temporaries stayed after a save: $(ls -a)"; fi
echo "PASS: $runs killed runs, $left of them left a temporary, all removed by the next save"
