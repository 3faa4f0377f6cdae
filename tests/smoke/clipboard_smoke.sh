#!/usr/bin/env bash
# The real program under Xvfb with the real clipboard: puts a text on the
# clipboard, clicks the add picture, accepts the editor, closes the window, and
# checks that texts.dat holds the text.
#   clipboard_smoke.sh VERSETTA VERSETTA_DATA
set -euo pipefail
program="$1"
data_tool="$2"

source "$(dirname "${BASH_SOURCE[0]}")/private_home.sh"

cat >"$home/session.sh" <<SESSION
#!/usr/bin/env bash
set -euo pipefail
# xclip stays in the background and serves the clipboard until the session ends.
printf 'Clipboard smoke first line\nClipboard smoke second line' | xclip -selection clipboard
"$program" &
pid=\$!
window=\$(timeout 30 xdotool search --sync --onlyvisible --name '^Versetta\$' | head -n 1)
for _ in \$(seq 1 300); do
  eval "\$(xdotool getwindowgeometry --shell "\$window")"
  [[ \$WIDTH -ge 800 && \$HEIGHT -ge 600 ]] && break
  sleep 0.1
done
# The add picture sits at (757, 338), 32 x 32, kept at its distance from the right edge.
xdotool mousemove --window "\$window" \$((WIDTH - 800 + 773)) 354 click 1
# The editor lies over the text area at (46, 43); "Accept" is its first button.
# Until the editor is up the click lands on the text, which changes nothing, so
# it is repeated until texts.dat holds the pasted text.
for _ in \$(seq 1 100); do
  xdotool mousemove --window "\$window" 86 61 click 1
  "$data_tool" dump "\$XDG_DATA_HOME/Versetta/texts.dat" | grep -q 'Clipboard smoke first line' && break
  sleep 0.1
done
xdotool mousemove --window "\$window" \$((WIDTH - 800 + 773)) 54 click 1
for _ in \$(seq 1 100); do
  kill -0 \$pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 \$pid 2>/dev/null; then
  echo "the window did not close"
  kill \$pid
  exit 1
fi
wait \$pid
SESSION
chmod +x "$home/session.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$home/session.sh"

texts="$("$data_tool" dump "$XDG_DATA_HOME/Versetta/texts.dat")"
echo "$texts" | grep -q 'Clipboard smoke first line' || { echo "texts.dat lacks the pasted text"; exit 1; }
echo "$texts" | grep -q '"Untitled"' || { echo "texts.dat lacks the new title"; exit 1; }
echo "$texts" | grep -q '"Annabel Lee"' || { echo "the collection lost its texts"; exit 1; }
echo "clipboard smoke test passed"
