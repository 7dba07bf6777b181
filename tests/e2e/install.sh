#!/usr/bin/env bash
# Installing into a prefix (a path with a space) and uninstalling: the program and its help
# file in lib/morvane/, bin/morvane a link that the program finds its folder through and that
# the install manifest lists, the menu entry, the launcher icons of every size, the catalogue
# entry, the manual page and the licence; one version in all of them; the MIME cache that
# makes Morvane the .ico default; the options on the terminal; the settings of an installed
# copy in the user's configuration folder; and scripts/uninstall.sh leaving nothing of it.
source "$(dirname "$0")/lib/x11.sh"
need cmake
[ -x "$MORVANE_BINARY_DIR/morvane" ] || { echo "SKIP: the editor is not built"; exit 77; }

PREFIX="$E2E_TMP/pre fix.d"
cmake --install "$MORVANE_BINARY_DIR" --prefix "$PREFIX" >"$E2E_TMP/install.log" 2>&1 || fail "the install failed: $(tail -n 3 "$E2E_TMP/install.log")"
sizes="16 22 24 32 48 64 128 256"
for f in lib/morvane/morvane lib/morvane/morvanik.hlp share/applications/morvane.desktop \
    share/metainfo/io.github.morvane.Morvane.metainfo.xml share/man/man1/morvane.1 share/doc/morvane/LICENSE \
    $(for s in $sizes; do echo "share/icons/hicolor/${s}x${s}/apps/morvane.png"; done); do
    [ -s "$PREFIX/$f" ] || fail "$f is not installed"
done
for s in $sizes; do  # the width and height in the PNG header
    size=$(od -An -tu1 -j16 -N8 "$PREFIX/share/icons/hicolor/${s}x${s}/apps/morvane.png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$size" = "${s}x${s}" ] || fail "the ${s}x${s} launcher icon is $size"
done
[ -L "$PREFIX/bin/morvane" ] && [ "$(readlink -f "$PREFIX/bin/morvane")" = "$(readlink -f "$PREFIX/lib/morvane/morvane")" ] ||
    fail "bin/morvane is no link to lib/morvane/morvane"
grep -qxF "$PREFIX/bin/morvane" "$MORVANE_BINARY_DIR/install_manifest.txt" || fail "the install manifest does not list bin/morvane"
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

# ---- one version: the program's, the manual page's, the catalogue's ----
APP="$PREFIX/bin/morvane"
version=$("$APP" --version) || fail "--version failed"
[[ "$version" =~ ^Morvane\ [0-9]+\.[0-9]$ ]] || fail "--version printed: $version"
grep -qF "\"$version\"" "$PREFIX/share/man/man1/morvane.1" || fail "the manual page is not of $version: $(head -n 1 "$PREFIX/share/man/man1/morvane.1")"
grep -qF "<release version=\"${version#Morvane }\"" "$PREFIX/share/metainfo/io.github.morvane.Morvane.metainfo.xml" ||
    fail "the catalogue entry's release is not ${version#Morvane }"
if grep -q 'F1' "$PREFIX/share/man/man1/morvane.1"; then fail "the manual page promises F1, which no window answers"; fi

# ---- the MIME cache: xdg-mime names Morvane for .ico files, with this prefix as the user's ----
# (through a link: xdg-mime splits its folders at blanks, and the prefix has one)
if command -v xdg-mime >/dev/null; then
    mkdir "$E2E_TMP/config"
    ln -s "$PREFIX/share" "$E2E_TMP/data"
    default=$(env XDG_DATA_HOME="$E2E_TMP/data" XDG_DATA_DIRS="$E2E_TMP/none" XDG_CONFIG_HOME="$E2E_TMP/config" \
        XDG_CONFIG_DIRS="$E2E_TMP/none" XDG_CURRENT_DESKTOP= DE= xdg-mime query default image/vnd.microsoft.icon)
    [ "$default" = morvane.desktop ] || fail "xdg-mime names '$default' for .ico files after the install"
fi

# ---- the options, on the terminal ----
"$APP" --help >"$E2E_TMP/out" 2>&1 || fail "--help failed"
grep -q '^Usage: morvane ' "$E2E_TMP/out" && grep -q -e '--windows-version' "$E2E_TMP/out" && grep -q MORVANE_SCALE "$E2E_TMP/out" || fail "--help printed: $(cat "$E2E_TMP/out")"
status=0
"$APP" --no-such-option >"$E2E_TMP/out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown option ended with $status, expected 2"
grep -q 'unknown option --no-such-option' "$E2E_TMP/out" || fail "no clear message: $(cat "$E2E_TMP/out")"

# ---- run from the prefix on the headless host: the help file is found beside the program,
# and the settings go to the configuration folder although lib/morvane/ is writable ----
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
    >"$E2E_TMP/session.log" 2>&1 || fail "the installed program's session failed: $(tail -n 5 "$E2E_TMP/session.log")"
[ -f "$E2E_TMP/home/.config/morvane/morvanik.ini" ] || fail "the settings were not kept in ~/.config/morvane"
[ ! -e "$PREFIX/lib/morvane/morvanik.ini" ] || fail "the settings went into the program's folder"

# ---- uninstall: nothing of it left, the MIME cache included (no other entry is there) ----
bash "$MORVANE_SOURCE_DIR/scripts/uninstall.sh" "$MORVANE_BINARY_DIR" >"$E2E_TMP/uninstall.log" 2>&1 ||
    fail "the uninstall failed: $(cat "$E2E_TMP/uninstall.log")"
left=$(cd "$PREFIX" && find . \( -type f -o -type l \) | sort)
[ -z "$left" ] || fail "the uninstall left: $left"
[ ! -e "$PREFIX/lib/morvane" ] || fail "the uninstall left the folder lib/morvane"
if grep -rq morvane "$PREFIX"; then fail "a file in the prefix still names morvane: $(grep -rl morvane "$PREFIX")"; fi
echo "PASS"
