#!/usr/bin/env bash
# The real program under Xvfb with the real clipboard: puts a text on the
# clipboard, clicks the add picture, accepts the editor, closes the window, and
# checks that texts.dat holds the text.
#   clipboard_smoke.sh VERSETTA VERSETTA_DATA
set -euo pipefail
program="$1"
data_tool="$2"

source "$(dirname "${BASH_SOURCE[0]}")/private_home.sh"

session_script session.sh <<'SESSION'
program="$1"
data_tool="$2"
# xclip stays in the background and serves the clipboard until the session ends.
printf 'Clipboard smoke first line\nClipboard smoke second line' | xclip -selection clipboard
"$program" &
pid=$!
window=$(main_window)
poll_tries=300 poll_pause=0.1 poll laid_out "$window" || true
read -r -a place <<<"$(geometry "$window")"
# The add picture sits at (757, 338), 32 x 32, kept at its distance from the right edge.
xdotool mousemove $((place[0] + place[2] - 800 + 773)) $((place[1] + 354)) click 1
# The editor lies over the text area at (46, 43); "Accept" is its first button.
# Until the editor is up the click lands on the text, which changes nothing, so
# it is repeated until texts.dat holds the pasted text.
accepted() {
  xdotool mousemove $((place[0] + 86)) $((place[1] + 61)) click 1
  "$data_tool" dump "$XDG_DATA_HOME/Versetta/texts.dat" | grep -q 'Clipboard smoke first line'
}
poll_tries=100 poll_pause=0.1 poll accepted || true
click_close "${place[@]}"
wait_end $pid || { echo "the window did not close"; exit 1; }
wait $pid
SESSION
in_xvfb "$home/session.sh" "$program" "$data_tool"

texts="$("$data_tool" dump "$XDG_DATA_HOME/Versetta/texts.dat")"
echo "$texts" | grep -q 'Clipboard smoke first line' || { echo "texts.dat lacks the pasted text"; exit 1; }
echo "$texts" | grep -q '"Untitled"' || { echo "texts.dat lacks the new title"; exit 1; }
echo "$texts" | grep -q '"Annabel Lee"' || { echo "the collection lost its texts"; exit 1; }
echo "clipboard smoke test passed"
