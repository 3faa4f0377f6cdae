# shellcheck shell=bash
# Sourced by the tests that start the real program. Gives the test a private home
# in a new temporary folder, removed when the test exits, with the XDG folders
# inside it, drops the platform choices of the desktop the test was started from,
# so that the program runs on the display the test sets up, and brings helpers.sh.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR WAYLAND_DISPLAY
source "$(dirname "${BASH_SOURCE[0]}")/helpers.sh"
