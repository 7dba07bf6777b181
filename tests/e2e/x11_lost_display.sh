#!/usr/bin/env bash
# A display that goes away under a running window ends the program with a clear message,
# and a display that cannot be used is refused with one.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb

start_xvfb 640x480x24
LOG="$E2E_TMP/probe.log"
spawn timeout 30 "$PROBE" demo >"$LOG" 2>&1
PROBE_PID=$LAST_PID
log_has "$LOG" '^ready'
kill -KILL "$XVFB_PID"
status=0
wait "$PROBE_PID" || status=$?
[ "$status" -eq 1 ] || fail "the probe ended with $status, expected 1"
grep -q "the connection to the X display \"$DISPLAY\" was lost; the program ends." "$LOG" || fail "no clear message: $(cat "$LOG")"

start_xvfb 640x480x8
status=0
timeout 10 "$PROBE" demo >"$LOG" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "an 8-bit display gave $status, expected 1"
grep -q "needs a TrueColor display of 15 bits or more" "$LOG" || fail "no clear message: $(cat "$LOG")"
echo "PASS"
