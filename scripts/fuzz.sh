#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the libFuzzer targets with clang into build/fuzz
# and runs every one of them.
# Without SECONDS (as ./test calls it) each target runs a fixed number of
# inputs from its seed corpus, with a fixed seed, into a scratch corpus.
# With SECONDS each runs that long and keeps what it finds in
# build/fuzz/corpus/NAME. Inputs that fail land in build/fuzz/artifacts.
# An input fails on a crash, a sanitizer report, a leak, a fatal exit, more
# than 2 seconds or a round trip that differs. Exits 1 when any target fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-}
runs=400  # inputs per target without SECONDS
dir=$root/build/fuzz

"$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DLMW_FUZZ=ON -DLMW_TESTS=OFF -DLMW_BENCH=OFF -DLMW_WERROR=ON

mkdir -p "$dir/artifacts" "$dir/logs"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export UBSAN_OPTIONS=print_stacktrace=1

status=0
passed=0
failed=0
for seeds in "$dir"/tests/fuzz/seeds/*/; do
  name=$(basename "$seeds")
  if [ -n "$seconds" ]; then
    corpus=$dir/corpus/$name
    limit=(-max_total_time="$seconds")
  else
    corpus=$scratch/$name
    limit=(-runs="$runs" -seed=1)
  fi
  mkdir -p "$corpus"
  log=$dir/logs/$name.log
  start=$(date +%s%N)
  if "$dir/tests/fuzz/$name" "${limit[@]}" -timeout=2 -print_final_stats=1 \
      -artifact_prefix="$dir/artifacts/$name-" "$corpus" "$seeds" >"$log" 2>&1; then
    result=ok
    passed=$((passed + 1))
  else
    result=FAILED
    failed=$((failed + 1))
    status=1
    tail -n 60 "$log"
  fi
  tenths=$((($(date +%s%N) - start) / 100000000))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  printf '%-28s %-6s %8s inputs in %4d.%d s\n' "$name" "$result" "${execs:-?}" $((tenths / 10)) $((tenths % 10))
done
echo "fuzz targets: $passed ran clean, $failed failed (logs in $dir/logs)"
exit $status
