#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets and runs each for the given number of
# seconds (default 30), starting from the committed seed corpus. New inputs
# go to a scratch folder; a failing input is kept under build/fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/crashes
status=0
for target in read_float read_int render soft_extended solve; do
  scratch=$(mktemp -d)
  echo "== fuzz_$target for ${seconds}s"
  if ! build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -max_len=512 \
      -artifact_prefix=build/fuzz/crashes/"$target"- -print_final_stats=1 \
      "$scratch" fuzz/corpus/"$target" 2>build/fuzz/"$target".log; then
    tail -n 40 build/fuzz/"$target".log
    status=1
  fi
  grep -E '^stat::number_of_executed_units' build/fuzz/"$target".log || true
  rm -rf "$scratch"
done
exit $status
