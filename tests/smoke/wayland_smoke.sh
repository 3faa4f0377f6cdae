#!/usr/bin/env bash
# The real program on a Wayland compositor: weston, drawing into an X window under
# Xvfb, with a plain green desktop. Two starts:
#  - the first shows its first frame with rounded corners (the desktop shows in the
#    four corners of the window), moves by a drag on its top margin and grows by a
#    drag on its grip through the compositor, and closes by its close picture,
#    writing settings.dat with the centred place a first start gives;
#  - the second starts from a settings.dat that places the window at (150, 120):
#    the compositor places windows itself, so the program neither jumps nor saves a
#    place it was never told, and the saved place is still (150, 120) after a close;
#    F11 covers the whole output and gives the rounded window back.
#   wayland_smoke.sh VERSETTA VERSETTA_DATA
set -euo pipefail
program="$1"
data_tool="$2"

source "$(dirname "${BASH_SOURCE[0]}")/private_home.sh"
mkdir -p "$XDG_DATA_HOME"
folder="$XDG_DATA_HOME/Versetta"

# Reads an X screenshot (xwd) and prints the window's box on the desktop as
# "left top width height", or nothing while no window shows, then "square" or
# "round": whether the box's corner pixels are the window's own or the desktop's.
cat >"$home/window_box.py" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, width, height = header[0], header[4], header[5]
byte_order, bits_per_pixel, bytes_per_line, colours = header[6], header[11], header[12], header[19]
if bits_per_pixel != 32:
    sys.exit("unexpected screenshot depth %d" % bits_per_pixel)
pixels = data[header_size + 12 * colours:]
unpack = struct.Struct("<I" if byte_order == 0 else ">I").unpack_from
desktop = 0x20C040
# The compositor's output is the 1280 x 1024 X window at the screen's top-left corner.
width, height = min(width, 1280), min(height, 1024)
def pixel(x, y):
    return unpack(pixels, y * bytes_per_line + 4 * x)[0] & 0xFFFFFF
def ours(x, y):
    return pixel(x, y) != desktop
# A coarse look finds the window's middle; its middle row and column give its
# edges to the pixel.
found = [(x, y) for y in range(0, height, 8) for x in range(0, width, 8) if ours(x, y)]
if not found:
    sys.exit(0)
cx = (min(x for x, _ in found) + max(x for x, _ in found)) // 2
cy = (min(y for _, y in found) + max(y for _, y in found)) // 2
row = [x for x in range(width) if ours(x, cy)]
column = [y for y in range(height) if ours(cx, y)]
left, right, top, bottom = row[0], row[-1], column[0], column[-1]
corners = [(left, top), (right, top), (left, bottom), (right, bottom)]
shape = "square" if any(ours(x, y) for x, y in corners) else "round"
print(left, top, right - left + 1, bottom - top + 1, shape)
PY

# Runs inside weston once it is up (its autolaunch), with WAYLAND_DISPLAY set.
session_script session.sh <<'SESSION'
program="$1"
home="$2"
round="$3"
export QT_QPA_PLATFORM=wayland VERSETTA_REPORT_FIRST_FRAME=1

fail() {
  echo "[wayland $round] $*" >&2
  exit 1
}

# Polls take about twenty tries: each looks at the whole screen, which takes a good
# part of a second on a loaded machine.
poll_tries=20
poll_pause=0.1

box() {
  xwd -root -silent >"$home/screen.xwd"
  python3 "$home/window_box.py" "$home/screen.xwd"
}
# Whether the window shows with the given width, height and corners.
shows() {
  local -a now
  read -r -a now <<<"$(box)"
  ((${#now[@]} == 5)) && [[ "${now[2]} ${now[3]} ${now[4]}" == "$1 $2 $3" ]]
}
moved_to() {
  local -a now
  read -r -a now <<<"$(box)"
  [[ "${now[*]}" == "$*" ]]
}

"$program" 2>"$home/stderr-$round" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
grep -q -m 1 '^first frame' < <(timeout 30 tail -n +1 -F --pid="$pid" "$home/stderr-$round" 2>/dev/null) ||
  fail "no first frame: $(cat "$home/stderr-$round")"
# The pointer stays outside the compositor's window, so it draws none.
xdotool mousemove 1390 1090
size=(800 600)
[[ "$round" == first ]] || size=(920 680)
poll shows "${size[@]}" round || fail "the window never showed at ${size[*]} with rounded corners: $(box)"
read -r -a place <<<"$(box)"

if [[ "$round" == first ]]; then
  # A press on the top margin hands the move to the compositor; the pointer
  # drags the window on in a few steps.
  # A press that reaches the window before the compositor has told it the pointer is
  # there starts no move: as a person would, the drag is tried again while the window
  # has not moved at all.
  drag() {
    local x=$1 y=$2 dx=$3 dy=$4 step attempt
    for attempt in 1 2 3; do
      xdotool mousemove $((x - 1)) "$y"
      xdotool mousemove "$x" "$y" mousedown 1
      for step in 1 2 3 4; do
        xdotool mousemove $((x + dx * step / 4)) $((y + dy * step / 4))
      done
      poll moved_to "${expected[@]}" || true
      xdotool mouseup 1
      xdotool mousemove 1390 1090
      [[ "$(box)" == "${place[*]}" ]] || return 0
    done
  }
  expected=($((place[0] + 100)) $((place[1] + 60)) 800 600 round)
  drag $((place[0] + 100)) $((place[1] + 20)) 100 60
  poll moved_to "${expected[@]}" || fail "a drag of 100,60 moved the window from ${place[*]} to $(box)"
  read -r -a place <<<"$(box)"
  # The grip: 16 x 16 at (765, 566) in an 800 x 600 window.
  expected=("${place[0]}" "${place[1]}" 920 680 round)
  drag $((place[0] + 773)) $((place[1] + 574)) 120 80
  poll moved_to "${expected[@]}" || fail "a drag of 120,80 on the grip made ${place[*]} into $(box)"
  read -r -a place <<<"$(box)"
else
  # Full screen covers the whole output, corners and all; F11 again gives back the
  # window with its rounded corners.
  # Keys reach the compositor through its X window's focus.
  compositor=$(xwininfo -root -tree | awk '/"Weston Compositor/ { print $1; exit }')
  xdotool windowfocus --sync "$compositor" key F11
  poll moved_to 0 0 1280 1024 square || fail "F11 gave $(box), not the whole output"
  xdotool key F11
  poll shows "${size[@]}" round || fail "F11 again gave $(box), not the window"
  read -r -a place <<<"$(box)"
fi

click_close "${place[@]}"
wait_end "$pid" || fail "the close picture did not close the window"
wait "$pid" || fail "the program ended with status $?"
echo passed >"$home/result-$round"
SESSION

run_round() {
  local round="$1"
  cat >"$home/weston.ini" <<INI
[core]
shell=desktop-shell.so
idle-time=0
[shell]
background-color=0xff20c040
panel-position=none
locking=false
animation=none
startup-animation=none
[autolaunch]
path=$home/autolaunch.sh
watch=true
INI
  # autolaunch takes no arguments: a small script passes them on.
  printf '#!/usr/bin/env bash\nexec %q %q %q %q\n' "$home/session.sh" "$program" "$home" "$round" \
    >"$home/autolaunch.sh"
  chmod +x "$home/autolaunch.sh"
  rm -f "$home/result-$round"
  timeout 120 xvfb-run -a -s "-screen 0 1400x1100x24" \
    weston --backend=x11-backend.so --use-pixman --width=1280 --height=1024 \
    --config="$home/weston.ini" --socket=versetta-test >"$home/weston-$round.log" 2>&1 || true
  if [[ ! -e "$home/result-$round" ]]; then
    tail -n 20 "$home/weston-$round.log"
    echo "[wayland $round] failed"
    exit 1
  fi
  [[ -s "$folder/settings.dat" ]] || { echo "[wayland $round] no settings.dat was written"; exit 1; }
}

run_round first
read -r -a saved <<<"$(saved_place "$folder")"
[[ "${saved[2]} ${saved[3]}" == "920 680" ]] || { echo "[wayland first] saved ${saved[*]}"; exit 1; }
# No place was ever known: the one a first start gives (centred) is saved, never the
# corner, where a later start under X11 would open.
((saved[0] > 0 && saved[1] > 0)) || { echo "[wayland first] saved the corner: ${saved[*]}"; exit 1; }

# The record follows the 395 bytes of definitions; each value is a 4-byte length and
# the value, so "left" and "top" are at 399 and 407.
printf '\x96\x00\x00\x00' | dd of="$folder/settings.dat" bs=1 seek=399 conv=notrunc status=none
printf '\x78\x00\x00\x00' | dd of="$folder/settings.dat" bs=1 seek=407 conv=notrunc status=none
[[ "$(saved_place "$folder")" == "150 120 920 680" ]] || { echo "settings.dat was not patched as meant"; exit 1; }

run_round second
[[ "$(saved_place "$folder")" == "150 120 920 680" ]] ||
  { echo "[wayland second] saved $(saved_place "$folder"), not the place it was given"; exit 1; }
echo "[wayland] passed"
