#!/usr/bin/env bash
# Two real copies of the program on one data folder, under Xvfb with openbox:
#  - a second start raises the first copy's window and exits 0, writing nothing;
#  - a start that gets no answer from the running copy says so in a window and
#    exits 1, writing nothing;
#  - a lock left by a killed copy does not stop the next start, nor does a lock file
#    left empty, garbled, naming a process that is gone, read-only, or a folder.
#   single_instance_test.sh VERSETTA
set -euo pipefail
program="$1"

source "$(dirname "${BASH_SOURCE[0]}")/../smoke/private_home.sh"

session_script session.sh <<'SESSION'
program="$1"
home="$2"
folder="$XDG_DATA_HOME/Versetta"
pids=()
# Every copy and the window manager end before the X server does.
stop_all() {
  for p in "${pids[@]}"; do kill -CONT "$p" 2>/dev/null || true; kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop_all EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Everything in the data folder: name, size, change time, inode, contents.
snapshot() {
  (cd "$folder" && find . -printf '%p %s %C@ %T@ %i\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

has_any_window() { [[ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]]; }
window_of() { xdotool search --onlyvisible --pid "$1" --name '^Versetta$' 2>/dev/null | head -n 1; }
has_window() { [[ -n "$(window_of "$1")" ]]; }
active_is() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]]; }
active_is_not() { ! active_is "$1"; }

start_openbox || fail "openbox did not start"
pids+=("$openbox_pid")

# The first copy.
"$program" &
first=$!
pids+=("$first")
wait_for 30 has_window "$first" || fail "the first copy shows no window"
window="$(window_of "$first")"
[[ -f "$folder/texts.dat" && -f "$folder/settings.dat" ]] || fail "the first copy wrote no data files"
xdotool search --class '^Versetta$' | grep -qx "$window" || fail "the window's class does not match the launcher"

# Minimised, it is not the active window; a second start must bring it back.
xdotool windowminimize --sync "$window"
wait_for 10 active_is_not "$window" || fail "the minimised window is still active"
before="$(snapshot)"
status=0
timeout 30 "$program" 2>"$home/second.err" || status=$?
[[ $status -eq 0 ]] || fail "the second start exited with $status: $(cat "$home/second.err")"
wait_for 10 active_is "$window" || fail "the first copy's window was not raised"
[[ "$(snapshot)" == "$before" ]] || fail "the second start changed the data folder"
kill -0 "$first" || fail "the first copy ended"
echo "a second start raised the first window and wrote nothing"

# A copy that does not answer: the start gives up, says so in a window and on standard
# error, and writes nothing.
kill -STOP "$first"
"$program" 2>"$home/third.err" &
third=$!
pids+=("$third")
wait_for 15 has_any_window "$third" || fail "a start facing a silent copy showed no message"
box="$(xdotool search --onlyvisible --pid "$third" 2>/dev/null | head -n 1)"
xdotool windowactivate --sync "$box" key Return
status=0
wait "$third" || status=$?
kill -CONT "$first"
[[ $status -eq 1 ]] || fail "a start facing a silent copy exited with $status"
grep -q "does not answer" "$home/third.err" || fail "no message: $(cat "$home/third.err")"
[[ "$(snapshot)" == "$before" ]] || fail "the start facing a silent copy changed the data folder"
echo "a start facing a silent copy gave up and wrote nothing"

# A killed copy leaves its lock behind; the next start takes it over.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
[[ -e "$folder/versetta.lock" ]] || fail "the killed copy left no lock to test with"
"$program" &
next=$!
pids+=("$next")
wait_for 30 has_window "$next" || fail "the start after a killed copy shows no window"
# It now holds the folder: one more start raises it.
status=0
timeout 30 "$program" 2>"$home/fourth.err" || status=$?
[[ $status -eq 0 ]] || fail "a start beside the new copy exited with $status: $(cat "$home/fourth.err")"
wait_for 10 active_is "$(window_of "$next")" || fail "the new copy's window is not active"
echo "a stale lock was taken over"
kill "$next"
wait "$next" 2>/dev/null || true

# Whatever a crash or a person left in the lock's place, the next start shows its
# window at once rather than waiting for a copy that is not there.
lock="$folder/versetta.lock"
for case in empty garbled gone read-only folder; do
  rm -rf "$lock"
  case "$case" in
    empty) : >"$lock" ;;
    garbled) head -c 300 /dev/urandom >"$lock" ;;
    gone) sh -c 'echo "$$ 1 x"' >"$lock" ;;  # a process that has ended
    read-only) echo 1 >"$lock" && chmod 0400 "$lock" ;;
    folder) mkdir "$lock" ;;
  esac
  "$program" 2>"$home/lock-$case.err" &
  copy=$!
  pids+=("$copy")
  wait_for 3 has_window "$copy" || fail "a lock file left $case: no window at once ($(cat "$home/lock-$case.err"))"
  kill "$copy"
  wait "$copy" 2>/dev/null || true
done
echo "no lock file left behind keeps a start out"
SESSION
in_xvfb "$home/session.sh" "$program" "$home"
echo "single instance test passed"
