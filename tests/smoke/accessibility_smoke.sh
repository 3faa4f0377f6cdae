#!/usr/bin/env bash
# The real program under Xvfb with openbox, on a real accessibility bus (AT-SPI),
# read the way a screen reader reads it: the window's tree has the named buttons,
# the mode radio buttons and the named slider; pressing "Cover text" through its
# action interface covers the words, and the practice text read back holds none
# of them, only placeholders; the "Close" button's action, answered, ends the program.
#   accessibility_smoke.sh VERSETTA
set -euo pipefail
program="$(realpath "$1")"

source "$(dirname "${BASH_SOURCE[0]}")/private_home.sh"
mkdir -p "$XDG_DATA_HOME"
# The screen reader's side: pyatspi of the system's Python, not of any other.
python=/usr/bin/python3

cat >"$home/reader.py" <<'READER'
import re
import sys
import time

import pyatspi
from gi.repository import GLib

# What the program announced, as a screen reader hears it: (event type, source name, detail).
heard = []


def hear(event):
    try:
        name = event.source.name
    except Exception:
        name = ""
    heard.append((event.type, name, event.any_data))


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def poll(find, what, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        found = find()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"timed out waiting for {what}")


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower().startswith("versetta") and app.childCount > 0:
            return app
    return None


def named(root, role, name):
    for node in walk(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        sys.exit(f"{node.name}: no Press action among {names}")
    action.doAction(names.index("Press"))


def spoken(view):
    text = view.queryText()
    return text.getText(0, text.characterCount)


for kind in ("object:state-changed:checked", "object:property-change:accessible-name",
             "object:property-change:accessible-description"):
    pyatspi.Registry.registerEventListener(hear, kind)
# Listening now: the program may start, and its bridge finds these listeners there.
with open(sys.argv[1], "w") as ready:
    ready.write("listening\n")

app = poll(application, "the program on the accessibility bus")
# The tree a screen reader walks: every control named and of its kind.
for role, name in [
    (pyatspi.ROLE_PUSH_BUTTON, "Close"),
    (pyatspi.ROLE_PUSH_BUTTON, "Your texts"),
    (pyatspi.ROLE_PUSH_BUTTON, "Larger font"),
    (pyatspi.ROLE_PUSH_BUTTON, "Check yourself"),
    (pyatspi.ROLE_RADIO_BUTTON, "Show all"),
    (pyatspi.ROLE_RADIO_BUTTON, "Cover text"),
    (pyatspi.ROLE_CHECK_BOX, "Spread evenly"),
    (pyatspi.ROLE_SLIDER, "Amount hidden"),
]:
    poll(lambda: named(app, role, name), f"{name} ({role})")
for node in walk(app):
    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and not node.name:
        sys.exit("a push button without a name")
show_all = named(app, pyatspi.ROLE_RADIO_BUTTON, "Show all")
if not show_all.getState().contains(pyatspi.STATE_CHECKED):
    sys.exit("the current mode is not told as checked")

view = poll(lambda: named(app, pyatspi.ROLE_TEXT, "Practice text"), "the practice text")
shown = spoken(view)
if not re.search(r"[A-Za-z]{3}", shown):
    sys.exit(f"the practice text reads as nothing: {shown!r}")

# Everything hidden: the amount at its top, then "Cover text" pressed as a reader does.
slider = named(app, pyatspi.ROLE_SLIDER, "Amount hidden").queryValue()
slider.currentValue = slider.maximumValue
cover = named(app, pyatspi.ROLE_RADIO_BUTTON, "Cover text")
press(cover)
poll(lambda: cover.getState().contains(pyatspi.STATE_CHECKED), "Cover text checked")
covered = poll(lambda: (lambda t: t if "[hidden," in t else None)(spoken(view)), "covered words")
left = re.sub(r"\[hidden, \d+ letters?\]", "", covered)
if re.search(r"[^\W\d_]", left):
    sys.exit(f"a hidden word is read out: {left!r}")
print(f"read back: {covered[:120]!r}")
# The new mode and the new word count were announced.
poll(lambda: any(t.startswith("object:state-changed:checked") and n == "Cover text"
                 for t, n, _ in heard), "the mode announced")
# A new name arrives with its event; asking the source for it again can fail on a
# loaded bus. Should the first changes pass before the bridge passes name changes on,
# the amount moves once more, a step at a time, until one is heard.
nudged = [time.monotonic()]


def word_count_heard():
    if any(t.startswith("object:property-change:accessible-name") and "/" in f"{n} {d}"
           for t, n, d in heard):
        return True
    if time.monotonic() - nudged[0] > 2:
        nudged[0] = time.monotonic()
        top = slider.maximumValue
        slider.currentValue = top - 1 if slider.currentValue == top else top
    return False


poll(word_count_heard, "the word count announced")
slider.currentValue = slider.maximumValue

# A check names the word it asks for by its place, never by its text.
press(named(app, pyatspi.ROLE_PUSH_BUTTON, "Check yourself"))
poll(lambda: re.fullmatch(r"word 1 of \d+", view.description or ""), "the asked word's place")
asked = spoken(view)
if ", asked]" not in asked:
    sys.exit(f"the asked word is not marked: {asked!r}")

# Closing while the check asks is a question first; its End button lets the program go.
press(named(app, pyatspi.ROLE_PUSH_BUTTON, "Close"))
press(poll(lambda: named(app, pyatspi.ROLE_PUSH_BUTTON, "End"), "the question before closing"))
READER

# Inside the X display and a D-Bus session of its own.
session_script session.sh <<'SESSION'
home="$1"
program="$2"
python="$3"
start_openbox || true
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
trap 'kill $openbox_pid $bus 2>/dev/null || true' EXIT
# The accessibility bus is up once its name is owned on the session bus.
gdbus wait --session --timeout 10 org.a11y.Bus
# The reader listens before the program starts, so no announcement can come before
# the program's bridge knows there is someone to tell.
mkfifo "$home/ready"
timeout 60 "$python" "$home/reader.py" "$home/ready" &
reader=$!
timeout 30 bash -c 'read -r _ <"$0"' "$home/ready" || { echo "the reader never listened" >&2; exit 1; }
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
status=0
wait $reader || status=$?
# The Close action ends the program; a failed reader leaves it to be stopped here.
if ! wait_end $pid; then
  echo "the program did not close by its Close button" >&2
  status=1
fi
wait $pid || true
exit $status
SESSION

in_xvfb dbus-run-session -- "$home/session.sh" "$home" "$program" "$python"
echo "accessibility smoke test passed"
