#!/usr/bin/env bash
# build.sh DIR [--target NAME] [cmake options...]: configures DIR when it is
# new or was configured with other options, then builds everything in it, or
# NAME and what it needs. "Configuring DIR" is printed when it configures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
target=()
if [ "${1:-}" = --target ]; then
  target=(--target "$2")
  shift 2
fi

# The options of the last configuration; other ones start the cache afresh,
# so that an option left out falls back to its default.
stamp=$dir/lmw-options
options=$(printf '%s\n' "$@")
if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$options" ]; then
  echo "Configuring $dir"
  fresh=()
  [ -f "$dir/CMakeCache.txt" ] && fresh=(--fresh)
  cmake "${fresh[@]}" -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  printf '%s' "$options" >"$stamp"
fi
cmake --build "$dir" "${target[@]}" -- -j"$(nproc)"
