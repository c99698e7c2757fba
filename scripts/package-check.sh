#!/usr/bin/env bash
# Builds the Debian package of a finished build, unpacks it as dpkg would lay it out, and checks
# what a user installing it gets: the files in their places, dependencies worked out from the
# shared libraries, nothing from the build folder, and a program that runs from where it lands.
#   package-check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "package check: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  fail "cpack could not build the package"
}
shopt -s nullglob
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found ${#debs[@]}"
deb=${debs[0]}
echo "built $(basename "$deb")"

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# The package names alone, one a line, without their versions or alternatives.
named=$(sed -e 's/ ([^)]*)//g' -e 's/ | /\n/g' -e 's/, /\n/g' <<<"$depends")
for library in libc6 libstdc++6 libgtk-3-0 libwebkit2gtk-4.1-0; do
  grep -qxF "$library" <<<"$named" || fail "Depends does not name $library"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for path in usr/bin/keldrane usr/lib/keldrane/keldrane usr/lib/keldrane/libkeldrane_window.so \
  usr/share/applications/keldrane.desktop usr/share/icons/hicolor/scalable/apps/keldrane.svg \
  usr/share/metainfo/org.keldrane.Keldrane.metainfo.xml; do
  [ -e "$root/$path" ] || fail "the package has no $path"
done
[ -L "$root/usr/bin/keldrane" ] || fail "usr/bin/keldrane is not a link to the program"
outside=$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "the package puts files outside /usr: $outside"
for tree in "$build" "$source"; do
  found=$(grep -rlF -- "$tree" "$root" || true)
  [ -z "$found" ] || fail "files of the package name $tree: $found"
done
for elf in "$root/usr/lib/keldrane/keldrane" "$root/usr/lib/keldrane/libkeldrane_window.so"; do
  ! file --brief "$elf" | grep -q 'not stripped' || fail "$(basename "$elf") keeps its symbols and debug information"
  missing=$(ldd "$elf" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$(basename "$elf") lacks libraries: $missing"
done
desktop-file-validate "$root/usr/share/applications/keldrane.desktop" || fail "the installed desktop entry is not valid"

# The unpacked program, started through its link as the desktop starts it, with no display.
fixture="$source/tests/package/lang"
status=0
output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/keldrane" check "$fixture" 2>"$work/stderr") || status=$?
expected=$'de_DE.js: 1 missing\n  title\nen_US.js: complete'
[ "$status" -eq 1 ] || fail "keldrane check exited $status, not 1: $(cat "$work/stderr")"
[ "$output" = "$expected" ] || fail "keldrane check printed: $output"
[ ! -s "$work/stderr" ] || fail "keldrane check wrote on standard error: $(cat "$work/stderr")"
echo "the unpacked keldrane check reports the fixture's gap"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/keldrane" --version) || fail "keldrane --version failed"
[[ "$version" =~ ^keldrane\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "keldrane --version printed: $version"
[ "$version" = "keldrane $(dpkg-deb --field "$deb" Version)" ] || fail "$version is not the package's version"
echo "the unpacked $version answers without a display"
