#!/usr/bin/env bash
# The layer check passes on the real tree and fails, naming the fault, on small trees
# that break each rule: an include from the core up into the hub, two panels that
# include each other, a folder that belongs to no layer.
set -euo pipefail
check="$1"
source_root="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$check" "$source_root" >/dev/null || { echo "the real tree fails the layer check"; exit 1; }

# Makes a tree under $work/$1 with the given "file:include" pairs.
make_tree() {
  local tree="$work/$1"
  shift
  mkdir -p "$tree/src/engine" "$tree/src/practice"
  local pair
  for pair in "$@"; do
    mkdir -p "$tree/src/$(dirname "${pair%%:*}")"
    printf '#include "%s"\n' "${pair#*:}" >>"$tree/src/${pair%%:*}"
  done
  echo "$tree"
}

# expect_fault <what the output must say> <file:include>...
expect_fault() {
  local says="$1"
  shift
  local tree output
  tree="$(make_tree "case$RANDOM$RANDOM" "$@")"
  if output="$("$check" "$tree" 2>&1)"; then
    echo "passed a tree that breaks the layers ($*)"
    exit 1
  fi
  grep -qF -- "$says" <<<"$output" || { echo "expected '$says', got: $output"; exit 1; }
}

expect_fault "src/engine/ includes src/practice/, a layer above it" \
  "engine/a.cpp:practice/b.h" "practice/b.h:engine/a.h"
# The core never reaches up into the import library, which stands on it.
expect_fault "src/engine/ includes src/import/, a layer above it" \
  "engine/a.cpp:import/b.h" "import/b.cpp:storage/a.h"
expect_fault "src/browser/ and src/editor/ include each other" \
  "browser/a.cpp:editor/b.h" "editor/b.cpp:browser/a.h"
expect_fault "src/gadgets/ belongs to no layer" "gadgets/a.cpp:engine/a.h"

# Downward and one-way includes across a layer pass.
tree="$(make_tree ok "practice/a.cpp:engine/a.h" "editor/a.cpp:browser/a.h" "app/a.cpp:editor/a.h")"
"$check" "$tree" >/dev/null || { echo "a sound tree fails the layer check"; exit 1; }
echo "layer check: all cases behave"
