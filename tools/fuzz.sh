#!/usr/bin/env bash
# make fuzz: builds the libFuzzer harnesses with clang (build-fuzz/) and runs each for FUZZ_SECONDS
# (default 60) on FUZZ_JOBS workers, starting from its seed corpus in fuzz/corpus. New inputs go to a
# scratch corpus, never into the tree; a crash input is kept in build-fuzz/crashes/<harness>/ and the
# run fails. Copy a crash input into fuzz/corpus/<harness>/ once mended: ctest replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-1}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTARA_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_all
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
failed=0
for source in fuzz/corpus/*/; do
  name=$(basename "$source")
  scratch="$build/corpus/$name"; crashes="$build/crashes/$name"
  mkdir -p "$scratch" "$crashes"
  log="$build/fuzz_$name.log"
  if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -max_len=65536 \
      -artifact_prefix="$crashes/" -print_final_stats=1 "$scratch" "$source" >"$log" 2>&1; then
    runs=$(grep -h 'stat::number_of_executed_units' "$log" fuzz-*.log 2>/dev/null | awk '{s+=$2} END {print s+0}')
    echo "$name: no crash, $runs executions in ${seconds}s"
  else
    echo "$name: CRASH, input in $crashes (log $log)"; failed=1
  fi
  rm -f fuzz-*.log
done
exit $failed
