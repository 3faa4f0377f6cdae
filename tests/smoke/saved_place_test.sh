#!/usr/bin/env bash
# The saved place is the real place under openbox, which reparents the window into
# a frame of its own: four starts in one X session.
#  1. a first start; the window is dragged by (100, 60) and closed;
#  2. it opens where it was left and is closed without a move;
#  3. it opens there again, is dragged by (-60, 40) and closed;
#  4. it opens where it was left, and an info box opens centred on the window.
# After each close settings.dat holds the place the X server reports.
#   saved_place_test.sh VERSETTA VERSETTA_DATA
set -euo pipefail
program="$1"
data_tool="$2"

source "$(dirname "${BASH_SOURCE[0]}")/private_home.sh"
mkdir -p "$XDG_DATA_HOME"
folder="$XDG_DATA_HOME/Versetta"

session_script session.sh <<'SESSION'
program="$1"
data_tool="$2"
folder="$3"

start_openbox || true
trap 'kill $openbox_pid 2>/dev/null || true' EXIT

fail() {
  echo "[start $start] $*" >&2
  exit 1
}

# Drags the window's top margin by (dx, dy) as a hand does: the window manager
# takes the drag over once it has seen the press, so the pointer moves a little
# until the window follows, then goes to the end.
drag() {
  local dx=$1 dy=$2
  local -a g
  read -r -a g <<<"$(geometry "$window")"
  local ax=$((g[0] + 100)) ay=$((g[1] + 20)) step=0
  xdotool mousemove "$ax" "$ay" mousedown 1
  following() {
    step=$((1 - step))
    xdotool mousemove $((ax + dx / 2 + step)) $((ay + dy / 2))
    ! is_at "$window" "${g[@]}"
  }
  poll following || { xdotool mouseup 1; fail "the window did not follow a drag"; }
  xdotool mousemove $((ax + dx)) $((ay + dy))
  poll is_at "$window" $((g[0] + dx)) $((g[1] + dy)) "${g[2]}" "${g[3]}" || true
  xdotool mouseup 1
  poll is_at "$window" $((g[0] + dx)) $((g[1] + dy)) "${g[2]}" "${g[3]}" ||
    fail "a drag of $dx,$dy moved the window from ${g[*]} to $(geometry "$window")"
}

place=()
for start in 1 2 3 4; do
  "$program" &
  pid=$!
  window=$(main_window)
  if ((${#place[@]} > 0)); then
    poll is_at "$window" "${place[@]}" || fail "opened at $(geometry "$window"), not where it was left: ${place[*]}"
  fi
  case "$start" in
    1) drag 100 60 ;;
    3) drag -60 40 ;;
    4)
      # The editor, then the collection picture: the box says the collection opens
      # from the main screen only.
      xdotool windowfocus --sync "$window" key ctrl+d
      read -r -a g <<<"$(geometry "$window")"
      xdotool mousemove $((g[0] + 773)) $((g[1] + 294)) click 1
      box=
      # The program's other window that shows: the box.
      box_shows() {
        box=$(xdotool search --onlyvisible --pid "$pid" | grep -vx "$window" | head -n 1)
        [[ -n "$box" ]]
      }
      poll box_shows || fail "no box opened"
      centred() {
        local -a b
        read -r -a b <<<"$(geometry "$box")"
        local dx=$((b[0] + b[2] / 2 - g[0] - g[2] / 2)) dy=$((b[1] + b[3] / 2 - g[1] - g[3] / 2))
        ((b[2] < g[2] && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
      }
      poll centred || fail "the box stands at $(geometry "$box"), not centred on the window at ${g[*]}"
      xdotool key Escape
      xdotool windowfocus --sync "$window" key Escape
      ;;
  esac
  read -r -a place <<<"$(geometry "$window")"
  click_close "${place[@]}"
  wait_end "$pid" || fail "the close picture did not close the window"
  wait "$pid" || fail "the program ended with status $?"
  [[ "$(saved_place "$folder")" == "${place[*]}" ]] || fail "saved $(saved_place "$folder"), not the real place ${place[*]}"
done
echo passed >"$folder/../result"
SESSION

mkdir -p "$folder"
in_xvfb "$home/session.sh" "$program" "$data_tool" "$folder"
[[ -e "$XDG_DATA_HOME/result" ]] || { echo "[saved place] failed"; exit 1; }
echo "[saved place] passed"
