#!/usr/bin/env bash
# Makes the Debian package from the release build (cpack --preset package), then
# reads its control fields, unpacks it with dpkg-deb -x into an empty folder and
# starts the unpacked programs.
#   package_test.sh SOURCE_DIR   (after: cmake --preset release && cmake --build --preset release)
set -euo pipefail
source_dir="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../smoke/private_home.sh"
cd "$source_dir"
fail() { echo "FAIL: $*"; exit 1; }

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)"
[[ -n "$version" ]] || fail "no release build in $source_dir/build/release"
rm -f build/release/versetta_*.deb
cpack --preset package >"$home/cpack.log" 2>&1 || { cat "$home/cpack.log"; fail "cpack failed"; }
deb="build/release/versetta_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "cpack made no $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == versetta ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version)"
[[ "$(field Section)" == education ]] || fail "Section: $(field Section)"
[[ -n "$(field Description)" ]] || fail "no Description"
depends="$(field Depends)"
# The fonts by name, and the libraries found in the binaries.
for package in fonts-liberation2 libqt6widgets6 libqt6svg6 libsqlite3-0 libc6; do
  grep -q "\(^\|, \)$package\( \|,\|$\)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

dpkg-deb -x "$deb" "$home/unpacked"
[[ -f "$home/unpacked/usr/share/applications/$(sed -n 's/^Icon=//p' "$home"/unpacked/usr/share/applications/*.desktop).desktop" ]] ||
  fail "the packaged desktop entry is not named after its icon"
# Started without a display: --version needs none.
[[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$home/unpacked/usr/bin/versetta" --version)" == "versetta $version" ]] ||
  fail "the unpacked versetta --version does not say $version"
[[ "$("$home/unpacked/usr/bin/versetta-data" --version)" == "versetta-data $version" ]] ||
  fail "the unpacked versetta-data --version does not say $version"
echo "package test passed: $deb"
