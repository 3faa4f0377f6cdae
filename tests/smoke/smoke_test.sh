#!/usr/bin/env bash
# Starts the real program under Xvfb in an empty data folder, waits for its
# window, closes it with a click on its close picture, and checks the data files.
#   smoke_test.sh VERSETTA VERSETTA_DATA
set -euo pipefail
program="$1"
data_tool="$2"

source "$(dirname "${BASH_SOURCE[0]}")/private_home.sh"

cat >"$home/session.sh" <<SESSION
#!/usr/bin/env bash
set -euo pipefail
"$program" &
pid=\$!
window=\$(timeout 30 xdotool search --sync --onlyvisible --name '^Versetta\$' | head -n 1)
# Mapped is not yet laid out: wait until the window has its designed size.
for _ in \$(seq 1 300); do
  eval "\$(xdotool getwindowgeometry --shell "\$window")"
  [[ \$WIDTH -ge 800 && \$HEIGHT -ge 600 ]] && break
  sleep 0.1
done
# The close picture sits at (759, 40), 28 x 28, in the window's top-right corner.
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

folder="$XDG_DATA_HOME/Versetta"
[[ -f "$folder/texts.dat" ]] || { echo "texts.dat was not written"; exit 1; }
settings="$("$data_tool" dump "$folder/settings.dat")"
echo "$settings" | grep -q '"records": \[\[' || { echo "settings.dat holds no record: $settings"; exit 1; }
echo "$settings" | grep -q '"name": "hints"' || { echo "settings.dat lacks its fields"; exit 1; }
titles="$("$data_tool" dump "$folder/texts.dat")"
echo "$titles" | grep -q '"Annabel Lee"' || { echo "the default collection is missing"; exit 1; }
echo "smoke test passed"
