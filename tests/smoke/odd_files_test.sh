#!/usr/bin/env bash
# Starts the real program under Xvfb on a data folder that holds an odd file and
# checks that its window still comes up within a few seconds, that the program is
# still running then, and that the odd file was dealt with as it should be.
#   odd_files_test.sh CASE VERSETTA VERSETTA_DATA
# CASE: sparse-texts  texts.dat of 100 GB (sparse): set aside as texts.dat.damaged
#       fifo-texts    a FIFO in place of texts.dat: never opened, left as it is
#       huge-window   a settings.dat with a width and height of 2^31 - 1: the window
#                     opens within the screen
set -euo pipefail
case_name="$1"
program="$2"
data_tool="$3"

source "$(dirname "${BASH_SOURCE[0]}")/private_home.sh"
folder="$XDG_DATA_HOME/Versetta"
mkdir -p "$folder"
screen_width=1280
screen_height=1024
# "A few seconds", with room for a loaded machine.
window_seconds=15

# One session: start the program, wait for its window, record its size, end it.
# With CLOSE=click it is closed by its close picture (so that it saves its
# settings), otherwise it is ended with SIGTERM.
run_session() {
  session_script session.sh <<SESSION
"$program" &
pid=\$!
window=\$(main_window $window_seconds) || {
  echo "no window within $window_seconds seconds"
  kill -9 \$pid 2>/dev/null || true
  exit 1
}
kill -0 \$pid || { echo "the program ended"; exit 1; }
geometry "\$window" >"$home/geometry"
if [[ "\${CLOSE:-}" == click ]]; then
  read -r -a place <"$home/geometry"
  click_close "\${place[@]}"
else
  kill -TERM \$pid
fi
wait_end \$pid || { echo "the program did not end"; exit 1; }
wait \$pid || true
SESSION
  xvfb_screen="${screen_width}x${screen_height}" in_xvfb "$home/session.sh"
}

case "$case_name" in
  sparse-texts)
    printf 'x' >"$folder/texts.dat"
    truncate -s 100G "$folder/texts.dat"
    run_session
    [[ ! -e "$folder/texts.dat" ]] || { echo "texts.dat was not set aside"; exit 1; }
    size="$(stat -c %s "$folder/texts.dat.damaged")"
    [[ "$size" == 107374182400 ]] || { echo "texts.dat.damaged is $size bytes"; exit 1; }
    ;;
  fifo-texts)
    mkfifo "$folder/texts.dat"
    run_session
    [[ -p "$folder/texts.dat" ]] || { echo "the FIFO texts.dat was replaced"; exit 1; }
    [[ ! -e "$folder/texts.dat.damaged" ]] || { echo "the FIFO was moved"; exit 1; }
    ;;
  huge-window)
    CLOSE=click run_session  # a first start and close write a whole settings.dat
    # The record follows the 395 bytes of definitions; each value is a 4-byte length
    # and the value, so "width" and "height" are at 415 and 423.
    for offset in 415 423; do
      printf '\xff\xff\xff\x7f' | dd of="$folder/settings.dat" bs=1 seek="$offset" conv=notrunc status=none
    done
    "$data_tool" dump "$folder/settings.dat" | grep -q '"records": \[\[[-0-9]*, [-0-9]*, 2147483647, 2147483647,' ||
      { echo "settings.dat was not patched as meant"; exit 1; }
    run_session
    read -r _ _ WIDTH HEIGHT <"$home/geometry"
    if ((WIDTH > screen_width || HEIGHT > screen_height)); then
      echo "the window is ${WIDTH} x ${HEIGHT} on a ${screen_width} x ${screen_height} screen"
      exit 1
    fi
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "odd files smoke test $case_name passed"
