#!/usr/bin/env bash
# Installing into a prefix (a path with a space): the program and its help file in
# lib/morvane/, bin/morvane a link that the program finds its folder through, the desktop
# entry, the icon, the catalogue entry, the manual page and the licence; the options answer
# on the terminal; the settings follow the rule for a folder the user cannot write.
source "$(dirname "$0")/lib/x11.sh"
need cmake
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }

PREFIX="$E2E_TMP/pre fix.d"
cmake --install "$MORVANE_BINARY_DIR" --prefix "$PREFIX" >"$E2E_TMP/install.log" 2>&1 || fail "the install failed: $(tail -n 3 "$E2E_TMP/install.log")"
for f in lib/morvane/morvane lib/morvane/morvanik.hlp share/applications/morvane.desktop \
    share/icons/hicolor/32x32/apps/morvane.png share/metainfo/io.github.morvane.Morvane.metainfo.xml \
    share/man/man1/morvane.1 share/doc/morvane/LICENSE; do
    [ -s "$PREFIX/$f" ] || fail "$f is not installed"
done
[ -L "$PREFIX/bin/morvane" ] && [ "$(readlink -f "$PREFIX/bin/morvane")" = "$(readlink -f "$PREFIX/lib/morvane/morvane")" ] ||
    fail "bin/morvane is no link to lib/morvane/morvane"
grep -qx 'StartupWMClass=Morvane' "$PREFIX/share/applications/morvane.desktop" || fail "no StartupWMClass"
grep -qx 'MimeType=image/vnd.microsoft.icon;image/x-icon;' "$PREFIX/share/applications/morvane.desktop" || fail "no MimeType"
grep -q '^Exec=morvane %f$' "$PREFIX/share/applications/morvane.desktop" || fail "Exec does not take a file"
grep -q '^Categories=Graphics;' "$PREFIX/share/applications/morvane.desktop" || fail "not in Graphics"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$PREFIX/share/applications/morvane.desktop" || fail "the desktop entry does not validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$PREFIX/share/metainfo/io.github.morvane.Morvane.metainfo.xml" >"$E2E_TMP/appstream.log" 2>&1 ||
        fail "the metainfo does not validate: $(cat "$E2E_TMP/appstream.log")"
fi
if command -v man >/dev/null; then
    MANWIDTH=80 man -l "$PREFIX/share/man/man1/morvane.1" 2>/dev/null | contains -e '--windows-version' || fail "the manual page does not show"
fi
grep -q '^MIT License' "$PREFIX/share/doc/morvane/LICENSE" || fail "the licence is not MIT's"

# ---- the options, on the terminal ----
APP="$PREFIX/bin/morvane"
"$APP" --version >"$E2E_TMP/out" 2>&1 || fail "--version failed"
grep -q '^Morvane [0-9]' "$E2E_TMP/out" || fail "--version printed: $(cat "$E2E_TMP/out")"
"$APP" --help >"$E2E_TMP/out" 2>&1 || fail "--help failed"
grep -q '^Usage: morvane ' "$E2E_TMP/out" && grep -q -e '--windows-version' "$E2E_TMP/out" && grep -q MORVANE_SCALE "$E2E_TMP/out" || fail "--help printed: $(cat "$E2E_TMP/out")"
status=0
"$APP" --no-such-option >"$E2E_TMP/out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown option ended with $status, expected 2"
grep -q 'unknown option --no-such-option' "$E2E_TMP/out" || fail "no clear message: $(cat "$E2E_TMP/out")"

# ---- run from the prefix on the headless host: the help file is found beside the program ----
# The installed folder is made read-only, as a system-wide install is: the settings then go
# to the configuration folder.
chmod a-w "$PREFIX/lib/morvane"
cat >"$E2E_TMP/run.session" <<'SESSION'
key Alt+H
key I
check title "Help - morvanik.hlp"
window "Help - morvanik.hlp" close
window "Morvane" close
check ended 0
SESSION
mkdir "$E2E_TMP/home" "$E2E_TMP/work"
(cd "$E2E_TMP/work" && HOME="$E2E_TMP/home" XDG_CONFIG_HOME= "$APP" --screen 1024x768 --session "$E2E_TMP/run.session") \
    >"$E2E_TMP/session.log" 2>&1 || { chmod u+w "$PREFIX/lib/morvane"; fail "the installed program's session failed: $(tail -n 5 "$E2E_TMP/session.log")"; }
chmod u+w "$PREFIX/lib/morvane"
if [ "$(id -u)" -ne 0 ]; then  # root writes anywhere: the folder beside the program is then taken
    [ -f "$E2E_TMP/home/.config/morvane/morvanik.ini" ] || fail "the settings were not kept in ~/.config/morvane"
    [ ! -e "$PREFIX/lib/morvane/morvanik.ini" ] || fail "the settings went into the read-only folder"
fi
echo "PASS"
