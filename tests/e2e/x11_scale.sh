#!/usr/bin/env bash
# The editor at scale 1 and 2 (MORVANE_SCALE) under Xvfb and openbox: its X window is the
# scale times its Windows-side size, at the scale times its position; the picture at scale
# 2 is the one at scale 1 with every pixel as a 2 x 2 block; clicks at the scale times a
# program point paint the cell there; a screen capture over another program's window reads
# its colours up to the pixel where they change. Then the scale from the desktop's Xft.dpi,
# MORVANE_SCALE winning over it, and a value of it that is ignored with a message.
# Edit-grid cell (c, r) lies at program point (80 + 6c, 104 + 6r) of the client area.
source "$(dirname "$0")/lib/x11.sh"
need Xvfb openbox xdotool xprop xwininfo xrdb import convert compare
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }

start_xvfb 1600x1200x24
start_openbox
up() { echo $(( ($1 + $2 - 1) / $2 )); }

# start_editor NAME XSIZE YSIZE [VAR=VALUE ...]: the editor in a folder of its own whose
# settings place the main window at (20, 10) with that outer size, and recovery files of its
# own; sets WIN, X, Y, WIDTH, HEIGHT of its client area and APP_PID.
start_editor() {
    local name=$1 xsize=$2 ysize=$3 folder="$E2E_TMP/$1"
    shift 3
    mkdir "$folder"
    cp "$MORVANE_BINARY_DIR/morvane" "$MORVANE_BINARY_DIR/morvanik.hlp" "$folder/"
    printf '[Morvane]\nXORG=20\nYORG=10\nXSIZE=%d\nYSIZE=%d\n' "$xsize" "$ysize" >"$folder/morvanik.ini"
    (cd "$folder" && exec env -u MORVANE_SCALE XDG_STATE_HOME="$folder/state" "$@" timeout -s HUP 120 ./morvane) \
        >"$E2E_TMP/$name.log" 2>&1 &
    E2E_PIDS+=($!)
    APP_PID=$!
    wait_until 30 managed_window "Morvane" || fail "$name: the editor's window was never framed and shown"
    WIN=$(managed_window "Morvane")
    sleep 0.3  # the window manager may still be placing it
    client_geometry "$WIN"
}
# The editor holds painted cells: SIGTERM would ask to save them. SIGHUP, as from a closed
# terminal, ends it at once (its changes go to the test's own recovery folder).
stop_editor() {
    kill -HUP "$APP_PID" 2>/dev/null || true
    wait_until 10 sh -c "! xdotool search --name '^Morvane\$'" || fail "the editor's window stays"
}
# expect_client N PROGRAM_WIDTH PROGRAM_HEIGHT: the client area is N times that size, at N
# times the program's position of the client (20 and 10 plus the frame in program pixels).
expect_client() {
    local n=$1 want
    want="$((n * (20 + $(up "$L" "$n")))) $((n * (10 + $(up "$T" "$n")))) $((n * $2)) $((n * $3))"
    [ "$X $Y $WIDTH $HEIGHT" = "$want" ] || fail "at scale $n the client area is $X $Y $WIDTH $HEIGHT, expected $want"
}
black_block() {  # black_block N SX SY: the N x N screen pixels from (SX, SY) are all black
    import -window root "$E2E_TMP/shot.png"
    [ "$(convert "$E2E_TMP/shot.png" -crop "$1x$1+$2+$3" +repage -unique-colors -format '%c' histogram:info: |
        tr -d ' ' | cut -d: -f2- | tr 'A-F' 'a-f')" = "(0,0,0)#000000black" ]
}

# ---- scale 1, then 2: the same program-side window, the same picture in blocks ----
for n in 1 2; do
    if [ "$n" = 1 ]; then
        start_editor scale1 400 350 MORVANE_SCALE=1
        read -r L R T B < <(xprop -id "$WIN" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
        [ -n "$B" ] || fail "no frame extents: $(xprop -id "$WIN" _NET_FRAME_EXTENTS)"
        PW=$((400 - L - R)) PH=$((350 - T - B))  # the program's client size at scale 1
    else
        # An outer size that gives the same client size with the frame in program pixels.
        start_editor scale2 $((PW + $(up "$L" 2) + $(up "$R" 2))) $((PH + $(up "$T" 2) + $(up "$B" 2))) MORVANE_SCALE=2
    fi
    expect_client "$n" "$PW" "$PH"
    xdotool windowactivate --sync "$WIN"
    for cell in "3 4" "20 7" "31 31"; do
        read -r c r <<<"$cell"
        SX=$((X + n * (80 + 6 * c))) SY=$((Y + n * (104 + 6 * r)))
        xdotool mousemove "$SX" "$SY" click 1
        wait_until 5 black_block "$n" "$SX" "$SY" || fail "at scale $n the click at $SX $SY painted no black cell ($c, $r)"
    done
    xdotool mousemove 1500 1100
    sleep 0.3
    import -window root "$E2E_TMP/shot.png"
    convert "$E2E_TMP/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$E2E_TMP/client$n.png"

    # ---- a capture over another program's window (itself at scale 1) ----
    spawn env MORVANE_SCALE=1 timeout 60 "$PROBE" demo "Other window" 1000 300 >"$E2E_TMP/other$n.log" 2>&1
    OTHER_PID=$LAST_PID
    wait_until 30 managed_window "Other window" || fail "the other window was never shown"
    OTHER=$(managed_window "Other window")
    WX=$X WY=$Y
    client_geometry "$OTHER"
    # The first screen pixel of the right and of the lower quadrants, on a block's first.
    BX=$((X + (WIDTH + 1) / 2)) BY=$((Y + (HEIGHT + 1) / 2))
    BX=$((BX + BX % n)) BY=$((BY + BY % n))
    xdotool windowactivate --sync "$WIN" mousemove $((WX + n * 233)) $((WY + n * 76)) click 1 sleep 0.3 mousemove "$BX" "$BY"
    X=$WX Y=$WY
    cell_is() {
        local sx=$((X + n * (80 + 6 * $1))) sy=$((Y + n * (104 + 6 * $2)))
        shows() { [ "$(pixel_at "$sx" "$sy")" = "$1" ]; }
        wait_until 5 shows "$3" || fail "at scale $n the captured cell ($1, $2) is $(pixel_at "$sx" "$sy"), expected $3"
    }
    cell_is 0 0 ff0000
    cell_is 15 15 ff0000
    cell_is 16 15 00ff00
    cell_is 15 16 0000ff
    cell_is 16 16 808080
    cell_is 31 31 808080
    xdotool click 1
    kill "$OTHER_PID" 2>/dev/null || true
    stop_editor
done
convert "$E2E_TMP/client1.png" -filter point -resize 200% "$E2E_TMP/client1x2.png"
differ=$(compare -metric AE "$E2E_TMP/client1x2.png" "$E2E_TMP/client2.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "the picture at scale 2 differs from the one at scale 1 in blocks in $differ pixels"
echo "scale 1 client $PW x $PH; scale 2 the same in 2 x 2 blocks"

# ---- Xft.dpi 192 gives 2; MORVANE_SCALE wins; a bad MORVANE_SCALE is ignored, with a message ----
xrdb -nocpp -merge <<<"Xft.dpi: 192"
SIZE2="$((PW + $(up "$L" 2) + $(up "$R" 2))) $((PH + $(up "$T" 2) + $(up "$B" 2)))"
# shellcheck disable=SC2086
start_editor dpi $SIZE2
expect_client 2 "$PW" "$PH"
stop_editor
start_editor dpi_overruled 400 350 MORVANE_SCALE=1
expect_client 1 "$PW" "$PH"
stop_editor
# shellcheck disable=SC2086
start_editor bad_value $SIZE2 MORVANE_SCALE=1.5
expect_client 2 "$PW" "$PH"
grep -qxF 'Morvane: MORVANE_SCALE="1.5" is not a whole number from 1 to 8; it is ignored.' "$E2E_TMP/bad_value.log" ||
    fail "no clear message for MORVANE_SCALE=1.5: $(cat "$E2E_TMP/bad_value.log")"
stop_editor
echo "PASS"
