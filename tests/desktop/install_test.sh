#!/usr/bin/env bash
# Installs the build into an empty prefix and checks what lands there: exactly
# the expected files, a desktop entry and metainfo the validators accept, icons of
# the right sizes, manual pages groff reads without a warning, and programs that
# answer --help and --version (the project's version) without a display.
#   install_test.sh BUILD_DIR APP_ID VERSION "ICON_SIZES"
set -euo pipefail
build="$1"
app_id="$2"
version="$3"
read -r -a sizes <<<"$4"

source "$(dirname "${BASH_SOURCE[0]}")/../smoke/private_home.sh"
prefix="$home/prefix"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/versetta
  bin/versetta-data
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  share/man/man1/versetta.1
  share/man/man1/versetta-data.1
  share/doc/versetta/README.md
  share/doc/versetta/LICENSE
)
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
want="$(printf '%s\n' "${expected[@]}" | sort)"
got="$(cd "$prefix" && find . -type f -printf '%P\n' | sort)"
[[ "$got" == "$want" ]] || fail "installed files differ from the expected ones:
$(diff <(echo "$want") <(echo "$got") || true)"

for file in "${expected[@]}"; do
  [[ -s "$prefix/$file" ]] || fail "$file is empty"
done
for size in "${sizes[@]}"; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  file "$png" | grep -q "PNG image data, $size x $size," || fail "$(file "$png")"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the scalable icon is no SVG"

desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli refused the metainfo"
# The launcher starts the installed program and shows the installed icon.
exec_name="$(sed -n 's/^Exec=//p' "$desktop")"
[[ -x "$prefix/bin/$exec_name" ]] || fail "Exec=$exec_name is not an installed program"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo launches another desktop entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo names another version"

for page in versetta versetta-data; do
  warnings="$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$prefix/share/man/man1/$page.1" 2>&1)"
  [[ -z "$warnings" ]] || fail "groff warns about $page.1: $warnings"
  grep -q "\"Versetta $version\"" "$prefix/share/man/man1/$page.1" || fail "$page.1 names another version"
done

# The command lines that open no window, run without a display: arguments, the
# exit status, and a line the output (standard output and error) must hold.
cases=(
  "versetta --version|0|^versetta $version\$"
  "versetta -v|0|^versetta $version\$"
  "versetta --help|0|-v, --version"
  "versetta -h|0|Usage: versetta"
  "versetta -platform offscreen -style fusion --version|0|^versetta $version\$"
  "versetta --style=fusion -reverse --help|0|Usage: versetta"
  "versetta --no-such-option|2|Unknown option 'no-such-option'"
  "versetta texts.dat|2|Unexpected argument 'texts.dat'"
  "versetta -platform|2|Missing value after '-platform'"
  "versetta-data --version|0|^versetta-data $version\$"
  "versetta-data --help|0|usage: versetta-data COMMAND"
  "versetta-data|2|usage: versetta-data COMMAND"
)
for row in "${cases[@]}"; do
  IFS='|' read -r command want_status want_line <<<"$row"
  read -r -a words <<<"$command"
  status=0
  output="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/${words[0]}" \
            "${words[@]:1}" 2>&1)" || status=$?
  [[ $status -eq $want_status ]] || fail "$command: exit status $status, not $want_status: $output"
  grep -q -- "$want_line" <<<"$output" || fail "$command: no line matching '$want_line' in: $output"
done
echo "install test passed"
