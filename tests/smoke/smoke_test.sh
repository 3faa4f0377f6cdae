#!/usr/bin/env bash
# Starts the real program under Xvfb in an empty data folder, waits for its
# window, closes it with a click on its close picture, and checks the data files.
#   smoke_test.sh VERSETTA VERSETTA_DATA
set -euo pipefail
program="$1"
data_tool="$2"

source "$(dirname "${BASH_SOURCE[0]}")/private_home.sh"

session_script session.sh <<'SESSION'
"$1" &
pid=$!
window=$(main_window)
poll_tries=300 poll_pause=0.1 poll laid_out "$window" || true
read -r -a place <<<"$(geometry "$window")"
click_close "${place[@]}"
wait_end $pid || { echo "the window did not close"; exit 1; }
wait $pid
SESSION
in_xvfb "$home/session.sh" "$program"

folder="$XDG_DATA_HOME/Versetta"
[[ -f "$folder/texts.dat" ]] || { echo "texts.dat was not written"; exit 1; }
settings="$("$data_tool" dump "$folder/settings.dat")"
echo "$settings" | grep -q '"records": \[\[' || { echo "settings.dat holds no record: $settings"; exit 1; }
echo "$settings" | grep -q '"name": "hints"' || { echo "settings.dat lacks its fields"; exit 1; }
titles="$("$data_tool" dump "$folder/texts.dat")"
echo "$titles" | grep -q '"Annabel Lee"' || { echo "the default collection is missing"; exit 1; }
echo "smoke test passed"
