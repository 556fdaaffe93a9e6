#!/usr/bin/env bash
# Runs every benchmark binary; each reports its figures next to a baseline measured in the same run.
set -euo pipefail
build=${1:-build}
export SDL_VIDEODRIVER=offscreen
for b in "$build"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
