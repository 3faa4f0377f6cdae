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

cat >"$home/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
program="$1"
data_tool="$2"
folder="$3"

openbox --sm-disable &
trap 'kill %1 2>/dev/null || true' EXIT
# openbox is ready once it names itself on the root window.
for _ in $(seq 1 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

fail() {
  echo "[start $start] $*" >&2
  exit 1
}

# Runs the command until it succeeds, up to about ten seconds.
poll() {
  local tries
  for ((tries = 0; tries < 200; ++tries)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}
is_at() {
  local window=$1
  shift
  [[ "$(geometry "$window")" == "$*" ]]
}

# The settings record's first values: left, top, width, height.
saved_place() {
  "$data_tool" dump "$folder/settings.dat" | tr -d ' \n' |
    sed -E 's/.*"records":\[\[([-0-9]+),([-0-9]+),([-0-9]+),([-0-9]+),.*/\1 \2 \3 \4/'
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
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Versetta$' | head -n 1)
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
  # The close picture: 28 x 28 at 759, 40, kept 41 from the right edge.
  xdotool mousemove $((place[0] + place[2] - 800 + 773)) $((place[1] + 54)) click 1
  timeout 15 tail --pid="$pid" -f /dev/null || fail "the close picture did not close the window"
  wait "$pid" || fail "the program ended with status $?"
  [[ "$(saved_place)" == "${place[*]}" ]] || fail "saved $(saved_place), not the real place ${place[*]}"
done
echo passed >"$folder/../result"
SESSION
chmod +x "$home/session.sh"

mkdir -p "$folder"
xvfb-run -a -s "-screen 0 1280x1024x24" "$home/session.sh" "$program" "$data_tool" "$folder"
[[ -e "$XDG_DATA_HOME/result" ]] || { echo "[saved place] failed"; exit 1; }
echo "[saved place] passed"
