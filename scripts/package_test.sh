#!/usr/bin/env bash
# The Debian package in a fresh Debian root: built and checked by package.sh (or the one
# named, package_test.sh [PACKAGE.deb]), installed with
# apt beside the tools a desktop has (the menu's MIME cache, xdg-mime, man), then checked: the
# program starts (--version, and a headless session that opens an icon and the help), its
# menu entry, launcher icons, catalogue entry, manual page and the MIME default are there,
# and its settings go to the user's configuration folder. After `apt purge` nothing of it is
# left. Needs root (chroot, mount) and Debian's mirror; status 77 (skipped) without root.
#
# The root is made once with debootstrap into build/debian-root/CODENAME and kept; each run
# works on a fresh copy of it. MORVANE_DEBIAN_MIRROR names another mirror.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "SKIP: the package test needs root (chroot)"; exit 77; }
"$top/scripts/bootstrap.sh" package
mirror=${MORVANE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")
cache="$top/build/debian-root/$codename"
work="$top/build/debian-root/work"
case "$top" in
  *[[:space:]]*)
    # debootstrap cannot make a root under a path with a blank: the root then lives in a
    # private folder of its own, made anew on each run and removed at the end.
    scratch=$(mktemp -d "/tmp/morvane-debian-root.XXXXXX")
    cache="$scratch/$codename"
    work="$scratch/work"
    ;;
esac

if [ $# -gt 0 ]; then
  deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  [ -f "$deb" ] || { echo "package_test.sh: no package $1" >&2; exit 2; }
else
  deb=$("$top/scripts/package.sh" | tail -n 1)
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() {
  for m in "$work/proc" "$work/dev/pts" "$work/dev"; do
    mountpoint -q "$m" 2>/dev/null && umount -l "$m"
  done
  rm -rf "$work"
}
trap 'cleanup; [ -z "${scratch:-}" ] || rm -rf "$scratch"' EXIT

# ---- the root: made once (about 20 s and 200 MB), then copied fresh for every run ----
if [ ! -x "$cache/usr/bin/apt-get" ]; then
  rm -rf "$cache.tmp"
  echo "package_test.sh: making a $codename root with debootstrap in $cache" >&2
  debootstrap --variant=minbase "$codename" "$cache.tmp" "$mirror" >"$top/build/debian-root.log" 2>&1 ||
    { tail -n 20 "$top/build/debian-root.log" >&2; fail "debootstrap failed"; }
  mv "$cache.tmp" "$cache"
fi
cleanup
cp -a "$cache" "$work"
mount -t proc proc "$work/proc"
mount --bind /dev "$work/dev"
cp /etc/resolv.conf "$work/etc/resolv.conf"
in_root() { chroot "$work" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

# ---- what a desktop brings: the menu's MIME cache, xdg-mime, man ----
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { tail "$work/apt.log" >&2; fail "apt-get update failed"; }
in_root apt-get install -y -qq --no-install-recommends desktop-file-utils xdg-utils man-db >>"$work/apt.log" 2>&1 ||
  { tail "$work/apt.log" >&2; fail "the desktop's tools did not install"; }
snapshot() {  # every path outside apt's and dpkg's own records, with each file's size
  (cd "$work" && find usr etc opt var/lib -xdev \( -path var/lib/apt -o -path var/lib/dpkg \) -prune -o \
    \( -type d -printf '%p/\n' -o -printf '%p %y %s\n' \) | sort) >"$1"
}
snapshot "$work/before.txt"

# ---- install ----
cp "$deb" "$work/tmp/"
in_root apt-get install -y -q "/tmp/$(basename "$deb")" >"$work/install.log" 2>&1 ||
  { tail -n 20 "$work/install.log" >&2; fail "apt install of the package failed"; }
echo "package_test.sh: installed $(basename "$deb")" >&2

for f in /usr/lib/morvane/morvane /usr/lib/morvane/morvanik.hlp /usr/share/applications/morvane.desktop \
    /usr/share/metainfo/io.github.morvane.Morvane.metainfo.xml /usr/share/man/man1/morvane.1.gz \
    /usr/share/doc/morvane/copyright; do
  [ -s "$work$f" ] || fail "$f is not installed"
done
[ "$(readlink -f "$work/usr/bin/morvane")" = "$work/usr/lib/morvane/morvane" ] || fail "/usr/bin/morvane is no link to /usr/lib/morvane/morvane"
for s in 16 22 24 32 48 64 128 256; do
  png="$work/usr/share/icons/hicolor/${s}x${s}/apps/morvane.png"
  [ -s "$png" ] || fail "the ${s}x${s} launcher icon is not installed"
  size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$size" = "${s}x${s}" ] || fail "the ${s}x${s} launcher icon is $size"
done
in_root desktop-file-validate /usr/share/applications/morvane.desktop || fail "the desktop entry does not validate"
default=$(in_root xdg-mime query default image/vnd.microsoft.icon)
[ "$default" = morvane.desktop ] || fail "xdg-mime names '$default' for .ico files, not morvane.desktop"
in_root man -w morvane >/dev/null || fail "man does not find the manual page"
in_root sh -c 'MANWIDTH=80 man morvane 2>/dev/null' | grep -q -e '--windows-version' || fail "the manual page does not show"

# ---- it starts: --version, and a session that opens an icon and the help, as root ----
version=$(sed -n 's/^project(Morvane VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
[ "$(in_root morvane --version)" = "Morvane $version" ] || fail "morvane --version printed: $(in_root morvane --version 2>&1)"
mkdir -p "$work/root/icons"
cp "$top/tests/reference/ico-corpus/files/checker.ico" "$work/root/icons/"
cat >"$work/root/start.session" <<'SESSION'
check title "Morvane - checker.ico"
key Alt+H
key I
check title "Help - morvanik.hlp"
window "Help - morvanik.hlp" close
window "Morvane - checker.ico" close
check ended 0
SESSION
in_root sh -c 'cd /root/icons && morvane --screen 1024x768 --session /root/start.session checker.ico' >"$work/session.log" 2>&1 ||
  { cat "$work/session.log" >&2; fail "the installed program's session failed"; }
[ -f "$work/root/.config/morvane/morvanik.ini" ] || fail "the settings were not written to ~/.config/morvane/"
[ ! -e "$work/usr/lib/morvane/morvanik.ini" ] || fail "the settings were written into /usr/lib/morvane"
rm -rf "$work/root/.config" "$work/root/icons" "$work/root/start.session" "$work/tmp/$(basename "$deb")"

# ---- purge: nothing of it left ----
in_root apt-get purge -y -q --autoremove morvane >"$work/purge.log" 2>&1 || { tail "$work/purge.log" >&2; fail "apt purge failed"; }
snapshot "$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/left.txt"; then
  cat "$work/left.txt" >&2
  fail "the purge left the root different from before the install"
fi
left=$(cd "$work" && grep -rlas morvane usr etc opt var/lib/dpkg/info 2>/dev/null || true)
[ -z "$left" ] || fail "files that still name morvane after the purge: $left"
echo "PASS: installed, started, purged ($(basename "$deb"))"
