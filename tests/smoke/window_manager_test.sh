#!/usr/bin/env bash
# The real program under Xvfb, once with openbox and once with no window manager:
#  - with openbox, a drag on the top margin moves the window exactly as far as the
#    pointer went, a drag on the grip resizes it by the distance dragged, F11
#    covers the screen with square corners and F11 again gives back the exact
#    earlier place;
#  - with no window manager, F11 is not honoured, so nothing changes, the window
#    still moves by its own drag, and a close saves the real place, not full screen.
#   window_manager_test.sh VERSETTA VERSETTA_DATA [openbox|bare]...
set -euo pipefail
program="$1"
data_tool="$2"
shift 2
sessions=("$@")
((${#sessions[@]} > 0)) || sessions=(openbox bare)

source "$(dirname "${BASH_SOURCE[0]}")/private_home.sh"

# Runs inside the X session: $1 is the window manager (openbox or bare).
session_script session.sh <<'SESSION'
manager="$1"
program="$2"
screen_width=1280
screen_height=1024

fail() {
  echo "[$manager] $*" >&2
  exit 1
}

# Whether the geometry is within one pixel of x y width height.
near() {
  local -a now
  read -r -a now <<<"$(geometry "$window")"
  local wanted=("$@") i
  for i in 0 1 2 3; do
    local d=$((now[i] - wanted[i]))
    ((d >= -1 && d <= 1)) || return 1
  done
}

# The top-level window that takes the pointer at a screen point (the window
# manager's frame around ours, if it has one): a corner cut away by the
# window's shape belongs to whatever lies beneath.
window_at() {
  local X Y SCREEN WINDOW
  eval "$(xdotool mousemove "$1" "$2" getmouselocation --shell)"
  echo "$WINDOW"
}

# Whether the screen point belongs to the same window as the middle of ours.
ours() {
  local -a g
  read -r -a g <<<"$(geometry "$window")"
  [[ "$(window_at "$1" "$2")" == "$(window_at $((g[0] + g[2] / 2)) $((g[1] + g[3] / 2)))" ]]
}

# Presses at (x, y) in the window, drags by (dx, dy) and lets go. The window
# manager takes the drag over once it has seen the press, so the pointer keeps
# moving a little until the window has started to follow, then goes to the end.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4
  local start
  start="$(geometry "$window")"
  local -a g
  read -r -a g <<<"$start"
  local ax=$((g[0] + x)) ay=$((g[1] + y))
  xdotool mousemove "$ax" "$ay" mousedown 1
  local step=0
  following() {
    step=$((1 - step))
    xdotool mousemove $((ax + dx / 2 + step)) $((ay + dy / 2))
    [[ "$(geometry "$window")" != "$start" ]]
  }
  poll following || { xdotool mouseup 1; fail "the window did not follow a drag from $x,$y"; }
  xdotool mousemove $((ax + dx)) $((ay + dy))
  poll near "${expected[@]}" || true
  xdotool mouseup 1
}

XDG_DATA_HOME="$3" "$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=$(main_window)
poll laid_out "$window" || fail "the window never got its designed size: $(geometry "$window")"
read -r -a place <<<"$(geometry "$window")"
[[ "${place[2]} ${place[3]}" == "800 600" ]] || fail "the window is not of its designed size: ${place[*]}"

if [[ "$manager" == openbox ]]; then
  # Rounded corners in the normal state: the window's own corner is not its own.
  ! ours "${place[0]}" "${place[1]}" || fail "the normal window has square corners"

  expected=($((place[0] + 100)) $((place[1] + 60)) 800 600)
  drag 100 20 100 60
  poll near "${expected[@]}" || fail "a drag of 100,60 on the top margin moved the window from ${place[*]} to $(geometry "$window")"

  read -r -a place <<<"$(geometry "$window")"
  # The grip: 16 x 16 at (765, 566) in an 800 x 600 window.
  expected=("${place[0]}" "${place[1]}" 920 680)
  drag 773 574 120 80
  poll near "${expected[@]}" || fail "a drag of 120,80 on the grip made ${place[*]} into $(geometry "$window")"

  read -r -a place <<<"$(geometry "$window")"
  xdotool windowactivate --sync "$window" key F11
  poll is_at "$window" 0 0 "$screen_width" "$screen_height" || fail "F11 did not cover the screen: $(geometry "$window")"
  for corner in "0 0" "$((screen_width - 1)) 0" "0 $((screen_height - 1))" \
    "$((screen_width - 1)) $((screen_height - 1))"; do
    # shellcheck disable=SC2086
    poll ours $corner || fail "the full-screen corner $corner is cut"
  done
  xdotool key F11
  poll is_at "$window" "${place[@]}" || fail "F11 again gave $(geometry "$window"), not the earlier ${place[*]}"

  # A double-click on the left margin, pressed as a hand presses (a button is
  # held for a moment): the press that starts the window manager's move must
  # not swallow it.
  double_click() {
    xdotool mousemove "$1" "$2" mousedown 1 sleep 0.08 mouseup 1 sleep 0.08 mousedown 1 sleep 0.08 mouseup 1
  }
  double_click $((place[0] + 20)) $((place[1] + 300))
  poll is_at "$window" 0 0 "$screen_width" "$screen_height" || fail "a double-click gave $(geometry "$window"), not full screen"
  double_click 20 300
  poll is_at "$window" "${place[@]}" || fail "a second double-click gave $(geometry "$window"), not the earlier ${place[*]}"
else
  # No window manager: F11 is asked for and not honoured. The drag after it is
  # handled after it, so once the window has moved the key has been dealt with.
  xdotool windowfocus --sync "$window" key F11
  expected=($((place[0] + 100)) $((place[1] + 60)) 800 600)
  drag 100 20 100 60
  poll near "${expected[@]}" || fail "after F11 a drag of 100,60 moved the window from ${place[*]} to $(geometry "$window")"
  ! ours "${expected[0]}" "${expected[1]}" || fail "the corners were squared"
fi
read -r -a place <<<"$(geometry "$window")"
echo "${place[*]}" >"$4"

click_close "${place[@]}"
wait_end $pid || fail "the window did not close"
wait $pid
SESSION

for manager in "${sessions[@]}"; do
  data="$home/data-$manager"
  mkdir -p "$data"
  if [[ "$manager" == openbox ]]; then
    session_script openbox-session.sh <<OPENBOX
start_openbox || true
trap 'kill \$openbox_pid 2>/dev/null || true' EXIT
"$home/session.sh" openbox "$program" "$data" "$home/place-openbox"
OPENBOX
    in_xvfb "$home/openbox-session.sh"
  else
    in_xvfb "$home/session.sh" bare "$program" "$data" "$home/place-bare"
  fi

  # What the close saved: the real place, in the normal state.
  read -r x y width height <"$home/place-$manager"
  read -r -a saved <<<"$(saved_settings "$data/Versetta" 1 2 3 4 6)"
  [[ "${saved[*]:0:4}" == "$x $y $width $height" ]] ||
    { echo "[$manager] saved place ${saved[0]},${saved[1]} ${saved[2]}x${saved[3]}, not $x,$y ${width}x$height"; exit 1; }
  [[ "${saved[4]}" == 0 ]] || { echo "[$manager] saved \"maximized\" as ${saved[4]}"; exit 1; }
  echo "[$manager] passed"
done
