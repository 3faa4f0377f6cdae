# shellcheck shell=bash disable=SC2154  # $home and $data_tool are the test's
# The helpers of the tests that drive the real program, sourced by private_home.sh
# and by every session script those tests write (session_script does that), so
# they serve both outside and inside the X or Wayland session. It only defines
# functions and notes where it lies; the tests run with set -euo pipefail.

helpers_file="$(realpath "${BASH_SOURCE[0]}")"

# Writes standard input to the script $home/$1, after a first part that makes it a
# strict bash script with these helpers.
session_script() {
  {
    printf '#!/usr/bin/env bash\nset -euo pipefail\nsource %q\n' "$helpers_file"
    cat
  } >"$home/$1"
  chmod +x "$home/$1"
}

# Runs the command under a new Xvfb server of $xvfb_screen (1280x1024 unless set).
in_xvfb() {
  xvfb-run -a -s "-screen 0 ${xvfb_screen:-1280x1024}x24" "$@"
}

# Runs the command until it succeeds, up to $poll_tries tries (200 unless set)
# $poll_pause seconds apart (0.05 unless set): about ten seconds on an idle machine.
poll() {
  local tries
  for ((tries = 0; tries < ${poll_tries:-200}; ++tries)); do
    if "$@"; then return 0; fi
    sleep "${poll_pause:-0.05}"
  done
  return 1
}

# Runs the command after the first argument until it succeeds, for up to about that
# many seconds.
wait_for() {
  local seconds=$1
  shift
  poll_tries=$((seconds * 20)) poll_pause=0.05 poll "$@"
}

# Whether the process has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits up to about fifteen seconds for the process $1 to end; if it does not, kills
# it and fails.
wait_end() {
  poll_tries=150 poll_pause=0.1 poll ended "$1" && return 0
  kill -9 "$1" 2>/dev/null || true
  return 1
}

# Starts openbox in the background ($openbox_pid) and waits until it is ready: once
# it names itself on the root window.
start_openbox() {
  openbox --sm-disable &
  # shellcheck disable=SC2034  # the caller's, to end it
  openbox_pid=$!
  poll openbox_ready
}
openbox_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The program's main window, once it shows (within $1 seconds, 30 unless given).
main_window() {
  timeout "${1:-30}" xdotool search --sync --onlyvisible --name '^Versetta$' | head -n 1
}

# Where the X window $1 stands on the screen: "left top width height".
geometry() {
  # shellcheck disable=SC2034  # set by the eval, as are the rest
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# Whether the X window $1 stands at left top width height ($2 to $5).
is_at() {
  local window=$1
  shift
  [[ "$(geometry "$window")" == "$*" ]]
}

# Whether the X window $1 is laid out: mapped is not yet laid out, and the window
# has at least its designed size, 800 x 600, once it is.
laid_out() {
  local -a g
  read -r -a g <<<"$(geometry "$1")"
  ((g[2] >= 800 && g[3] >= 600))
}

# Clicks the close picture of the window that stands at left top width ($1 to $3) on
# the screen: 28 x 28 at (759, 40) in an 800 wide window, kept 41 from the right edge.
click_close() {
  xdotool mousemove $(($1 + $3 - 800 + 773)) $(($2 + 54)) click 1
}

# The values of the first record of settings.dat in the folder $1, read with
# versetta-data ($data_tool): those at the places $2... (1 the first), one space apart.
saved_settings() {
  local folder=$1
  shift
  local -a values picked=()
  IFS=, read -r -a values <<<"$("$data_tool" dump "$folder/settings.dat" | tr -d ' \n' |
    sed -E 's/.*"records":\[\[([^]]*)\].*/\1/')"
  local place
  for place; do picked+=("${values[place - 1]}"); done
  echo "${picked[*]}"
}

# The place settings.dat in the folder $1 keeps: left top width height.
saved_place() { saved_settings "$1" 1 2 3 4; }
