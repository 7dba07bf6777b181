#!/usr/bin/env bash
# Builds the Debian binary package of the editor from this checkout, as its working tree
# stands, in build/package/ (dpkg-buildpackage writes beside its source, so it builds a copy
# there), checks it with lintian, and prints the package's path on its last line.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" package
version=$(sed -n 's/^project(Morvane VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
logged=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
if [ "$logged" != "$version" ]; then
  echo "package.sh: the program is version $version, debian/changelog's last entry $logged:" \
    "add an entry for $version (dch -v $version)" >&2
  exit 1
fi
out="$top/build/package"
src="$out/morvane-$version"
rm -rf "$out"
mkdir -p "$src"
tar -C "$top" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . | tar -C "$src" -xf -
echo "package.sh: building the package of Morvane $version (log: $out/build.log)" >&2
if ! (cd "$src" && dpkg-buildpackage -b -us -uc -j"$(nproc)") >"$out/build.log" 2>&1; then
  tail -n 30 "$out/build.log" >&2
  echo "package.sh: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
deb=$(find "$out" -maxdepth 1 -name "morvane_${version}_*.deb" | head -n 1)
[ -n "$deb" ] || { echo "package.sh: dpkg-buildpackage made no morvane_${version}_*.deb" >&2; exit 1; }
# Errors fail the package; warnings and the rest are shown.
if ! lintian --fail-on error --info "$deb" >"$out/lintian.log" 2>&1; then
  cat "$out/lintian.log" >&2
  echo "package.sh: lintian reports errors on $deb" >&2
  exit 1
fi
grep -v 'running with root privileges' "$out/lintian.log" | sed 's/^/lintian: /' >&2 || true
echo "$deb"
