#!/usr/bin/env bash
# Runs the soak under Xvfb with openbox, one fresh data folder per seed. Any crash,
# sanitizer report or hang fails the run and names the seed to run again with:
#   soak_test.sh SOAK STEPS SEED...
set -euo pipefail
soak="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
steps="$2"
shift 2
suppressions="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

cat >"$home/session.sh" <<SESSION
#!/usr/bin/env bash
set -u
export HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "\$HOME" "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$suppressions"
# openbox tells it is up through a pipe, read as soon as it writes.
mkfifo "$home/wm-ready"
openbox --sm-disable --startup "sh -c 'echo up >$home/wm-ready'" &
timeout 30 cat "$home/wm-ready" >/dev/null || { echo "openbox did not start"; exit 1; }
status=0
for seed in $*; do
  data="$home/data-\$seed"
  mkdir -p "\$data"
  if ! "$soak" "\$seed" "$steps" "\$data"; then
    echo "soak failed with seed \$seed: run again with: $soak \$seed $steps DATA_FOLDER"
    status=1
    break
  fi
done
kill %1 2>/dev/null
exit \$status
SESSION
chmod +x "$home/session.sh"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x1024x24" "$home/session.sh"
