#!/usr/bin/env bash
# Start to first frame and peak resident memory of whole processes under Xvfb, the
# median of several runs, printed as ratios to the baselines of the same run:
#
#   bare window     a QWidget of the practice window's size with one label
#   plain text      QPlainTextEdit holding the same 1 MB text, wrapped at its width
#   versetta        the program with that text as the current text, started without
#                   saved settings (as on a first start) and with the settings its
#                   own close saved (as on every later start); and started on a
#                   short poem instead, which shows what the book itself costs
#
# Each program prints one line after its first paint (VERSETTA_REPORT_FIRST_FRAME for
# the program); the time is from just before the process is started to that paint,
# and beside it the processor time the process used by then, which a busy machine
# disturbs less.
# Run by hand on a quiet machine; the programs come from an optimised build:
#
#   cmake --preset bench-ui && cmake --build --preset bench-ui -j2 --target versetta \
#     make_texts_table startup_bare_window startup_plain_text_window
#   bench/startup/run.sh build/bench-ui [RUNS]
set -euo pipefail

if [[ -z "${STARTUP_BENCH_DISPLAY:-}" ]]; then
  # One X server for every run, so none pays for starting it.
  exec env STARTUP_BENCH_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$0" "$@"
fi

build="$(cd "${1:?usage: run.sh BUILD_DIR [RUNS]}" && pwd)"
runs="${2:-7}"
versetta="$build/src/versetta"
make_table="$build/src/tools/make_texts_table"
bare="$build/bench/startup_bare_window"
plain="$build/bench/startup_plain_text_window"
for program in "$versetta" "$make_table" "$bare" "$plain"; do
  [[ -x "$program" ]] || { echo "missing $program: build it first (see the top of $0)" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# About 1 MB of verse: lines of 4 to 16 words, a blank line after every sixth, so
# the long lines wrap in the window and the short ones do not.
text="$work/book.txt"
awk 'BEGIN {
  split("It was many and many a year ago, In a kingdom by the sea, That a maiden there lived whom you may know By the name of Annabel Lee;", words, " ");
  n = length(words); bytes = 0; i = 0; line = 0;
  while (bytes < 1048576) {
    count = (line * 5) % 13 + 4; out = "";
    for (k = 0; k < count; k++) { out = out (k ? " " : "") words[(i * 7 + int(i / 3)) % n + 1]; i++ }
    print out; bytes += length(out) + 1;
    if (++line % 6 == 0) { print ""; bytes += 1 }
  }
}' >"$text"

# The data folder with the text as the only and so current text.
fresh="$work/fresh/Versetta"
mkdir -p "$fresh"
"$make_table" "$fresh/texts.dat" "A whole book" "$text"

# The same start with a short poem instead of the book: what the text itself costs.
poem="$work/poem.txt"
head -n 14 "$text" >"$poem"
short="$work/short/Versetta"
mkdir -p "$short"
"$make_table" "$short/texts.dat" "A poem" "$poem"

# The settings a close saves: one start, closed with a click on its close picture.
saved="$work/saved/Versetta"
mkdir -p "$saved"
cp "$fresh/texts.dat" "$saved/"
XDG_DATA_HOME="$work/saved" "$versetta" 2>/dev/null &
pid=$!
window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Versetta$' | head -n 1)"
for _ in $(seq 1 300); do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [[ $WIDTH -ge 800 && $HEIGHT -ge 600 ]] && break
  sleep 0.1
done
xdotool mousemove --window "$window" $((WIDTH - 800 + 773)) 54 click 1
wait "$pid"
[[ -f "$saved/settings.dat" ]] || { echo "the program saved no settings" >&2; exit 1; }

# Starts a program, waits for its report, ends it. Prints "ms kB processor-ms".
measure() {
  local err="$work/stderr" start line pid
  : >"$err"
  start="$EPOCHREALTIME"
  "$@" 2>"$err" &
  pid=$!
  for _ in $(seq 1 600); do
    line="$(grep -m 1 '^first frame:' "$err" || true)"
    [[ -n "$line" ]] && break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -n "$line" ]] || { echo "no first frame from $1" >&2; cat "$err" >&2; exit 1; }
  awk -v start="$start" '{ for (i = 1; i <= NF; i++) {
      if ($i == "VmHWM") kb = $(i + 1);
      if ($i == "processor") cpu = $(i + 1);
      if ($i == "at") at = $(i + 1) }
    printf "%.1f %d %d\n", (at - start) * 1000, kb, cpu }' <<<"$line"
}

# Starts the program on a fresh copy of a data folder, so every run starts from the
# same files. The copy is made before the clock starts: it is the bench's own work.
measure_versetta() {
  rm -rf "$work/run_data" && cp -r "$1" "$work/run_data"
  (
    export XDG_DATA_HOME="$work/run_data" VERSETTA_REPORT_FIRST_FRAME=1
    measure "$versetta"
  )
}

names=(bare plain poem first saved)
for name in "${names[@]}"; do : >"$work/$name.txt"; done
# Warms the caches (libraries, fonts) for both programs.
measure "$bare" >/dev/null
measure_versetta "$work/short" >/dev/null
for run in $(seq 1 "$runs"); do
  measure "$bare" >>"$work/bare.txt"
  measure "$plain" "$text" >>"$work/plain.txt"
  measure_versetta "$work/short" >>"$work/poem.txt"
  measure_versetta "$work/fresh" >>"$work/first.txt"
  measure_versetta "$work/saved" >>"$work/saved.txt"
  echo "run $run of $runs done" >&2
done

median() {  # column 1 or 2 of a file
  sort -n -k"$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
range() {
  sort -n -k"$2,$2" "$1" | awk -v c="$2" 'NR == 1 { lo = $c } { hi = $c } END { print lo "-" hi }'
}
declare -A ms kb cpu labels
labels=([bare]="bare window" [plain]="plain text, 1 MB" [poem]="versetta, a 14-line poem"
  [first]="versetta, first start" [saved]="versetta, saved settings")
printf '%-28s %12s %14s %12s %14s %14s\n' "" "first frame" "(range ms)" "peak MB" "(range kB)" \
  "processor"
for name in "${names[@]}"; do
  ms[$name]="$(median "$work/$name.txt" 1)"
  kb[$name]="$(median "$work/$name.txt" 2)"
  cpu[$name]="$(median "$work/$name.txt" 3)"
  printf '%-28s %9.0f ms %14s %9.1f MB %14s %11.0f ms\n' "${labels[$name]}" "${ms[$name]}" \
    "$(range "$work/$name.txt" 1)" "$(awk -v k="${kb[$name]}" 'BEGIN { print k / 1024 }')" \
    "$(range "$work/$name.txt" 2)" "${cpu[$name]}"
done
echo
printf '%-50s %8s %8s\n' "figure" "ratio" "target"
ratio() {  # label measured baseline [target]
  awk -v l="$1" -v m="$2" -v b="$3" -v t="${4:-}" 'BEGIN {
    r = m / b
    if (t == "") printf "%-50s %7.2fx\n", l, r
    else printf "%-50s %7.2fx %7.2fx %s\n", l, r, t, (r <= t ? "ok" : "OVER") }'
}
for name in first saved; do
  ratio "${labels[$name]}: start / bare window" "${ms[$name]}" "${ms[bare]}" 1.3
  ratio "${labels[$name]}: processor / bare window" "${cpu[$name]}" "${cpu[bare]}" 1.3
  ratio "${labels[$name]}: memory / plain text" "${kb[$name]}" "${kb[plain]}" 1.0
done
ratio "versetta, first start: start / a poem's" "${ms[first]}" "${ms[poem]}"
ratio "versetta, a poem: start / bare window" "${ms[poem]}" "${ms[bare]}"
ratio "plain text: start / bare window" "${ms[plain]}" "${ms[bare]}"
