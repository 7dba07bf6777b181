# With neither fonts-wine nor Liberation on the machine, as the editor's own mount namespace
# shows it (their folders and fontconfig's caches hidden by empty ones), the editor says once
# on standard error which packages to install, and draws its menu bar's text in the face
# fontconfig offers (sourced after lib/x11.sh, with the display and a window manager up; $WM
# names it). Where no mount namespace can be made, this part is skipped with a note.
need xdotool import convert wmctrl
NO_FONTS="$E2E_TMP/no-fonts"
mkdir -p "$NO_FONTS" "$E2E_TMP/editor" "$E2E_TMP/font-cache"
if ! unshare -rm true 2>/dev/null; then
    echo "$WM: no mount namespace here; the run without fonts is skipped"
else
    cp "$MORVANE_BINARY_DIR/morvane" "$MORVANE_BINARY_DIR/morvanik.hlp" "$E2E_TMP/editor/"
    HIDDEN="/usr/share/wine/fonts /usr/share/fonts/truetype/liberation /var/cache/fontconfig"
    (cd "$E2E_TMP/editor" && XDG_CACHE_HOME="$E2E_TMP/font-cache" exec unshare -rm sh -c \
        'for d in $2; do [ ! -d "$d" ] || mount --bind "$1" "$d" || exit 3; done; exec timeout 180 ./morvane' \
        sh "$NO_FONTS" "$HIDDEN") >"$E2E_TMP/nofonts.log" 2>&1 &
    E2E_PIDS+=($!)
    APP_PID=$!
    wait_until 30 managed_window "Morvane" || fail "$WM: without fonts the editor's window was never shown"
    WIN=$(managed_window "Morvane")
    client_geometry "$WIN"
    # The menu bar's titles in black on the bar: any black pixel there is drawn text.
    import -window root -crop "200x16+$X+$((Y + 2))" "$E2E_TMP/menubar.png"
    WHITE=$(convert "$E2E_TMP/menubar.png" -fill white +opaque black -format '%[fx:mean]' info:)
    awk -v m="$WHITE" 'BEGIN { exit !(m < 0.99) }' || fail "$WM: without fonts the menu bar shows no text"
    SAID=$(grep -c 'fonts-wine' "$E2E_TMP/nofonts.log" || true)
    [ "$SAID" -eq 1 ] || fail "$WM: without fonts the editor said $SAID lines naming fonts-wine: $(cat "$E2E_TMP/nofonts.log")"
    grep -q 'fonts-liberation' "$E2E_TMP/nofonts.log" || fail "$WM: the line does not name fonts-liberation"
    echo "$WM: without fonts: $(head -n1 "$E2E_TMP/nofonts.log")"
    wmctrl -i -c "$WIN"
    wait_until 10 sh -c "! kill -0 $APP_PID" || fail "$WM: the editor without fonts did not end"
fi
