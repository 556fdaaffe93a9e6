#!/usr/bin/env bash
# Runs every benchmark binary on all cores and again pinned to two (taskset), then prints one table of
# every ratio (a figure against the baseline of its own run) with its goal. Knobs:
#   BENCH_CORES="all 2"     core counts to run on: "all" runs unpinned, N pins to cores 0..N-1
#   BENCH_REPETITIONS=3     repetitions of each benchmark, interleaved; ratios use the medians
#   BENCH_FILTER=REGEX      only the benchmarks that match (include the baselines they are measured against)
#   BENCH_ONLY="coloring"   only these binaries (bench_<area>)
set -euo pipefail
build=${1:-build}
cores=${BENCH_CORES:-all 2}
repetitions=${BENCH_REPETITIONS:-3}
filter=${BENCH_FILTER:-}
only=${BENCH_ONLY:-}
export SDL_VIDEODRIVER=offscreen
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for count in $cores; do
  pin=()
  if [ "$count" != all ]; then
    if ! command -v taskset >/dev/null; then
      echo "taskset is missing: skipping the run on $count cores" >&2
      continue
    fi
    pin=(taskset -c "0-$((count - 1))")
  fi
  for binary in "$build"/bench/*/bench_*; do
    [ -x "$binary" ] || continue
    name=$(basename "$binary")
    if [ -n "$only" ] && [[ " $only " != *" ${name#bench_} "* ]]; then
      continue
    fi
    args=(--benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true
      --benchmark_report_aggregates_only=true --benchmark_counters_tabular=true)
    [ -n "$filter" ] && args+=(--benchmark_filter="$filter")
    echo "== $name on $count cores"
    "${pin[@]}" "$binary" "${args[@]}" | tee -a "$results/$count"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# One row per ratio, one column per core count: "ratio: NAME = VALUE x BASELINE (goal at most G: met)".
echo
echo "Ratios (median of $repetitions repetitions each; goal = the most a ratio may be)"
awk -v columns="$cores" '
  BEGIN { n = split(columns, order, " ") }
  /ratio: / {
    # The console reporter may leave a colour code in front of the first line.
    line = substr($0, index($0, "ratio: "))
    split(line, f, " ")
    count = FILENAME; sub(".*/", "", count)
    key = f[2] " x " f[6]
    if (!(key in seen)) { seen[key] = 1; keys[++rows] = key; goal[key] = "-" }
    if (match(line, /goal at most [0-9.]+/)) goal[key] = substr(line, RSTART + 13, RLENGTH - 13)
    verdict = ""
    if (line ~ /: met\)/) verdict = " met"
    if (line ~ /NOT met/) verdict = " NOT met"
    value[key, count] = f[4] verdict
  }
  END {
    header = sprintf("%-62s %6s", "ratio", "goal")
    for (i = 1; i <= n; i++) header = header sprintf(" %16s", order[i] == "all" ? "all cores" : order[i] " cores")
    print header
    for (r = 1; r <= rows; r++) {
      key = keys[r]
      line = sprintf("%-62s %6s", key, goal[key])
      for (i = 1; i <= n; i++) line = line sprintf(" %16s", ((key, order[i]) in value) ? value[key, order[i]] : "-")
      print line
    }
  }' $(for count in $cores; do [ -f "$results/$count" ] && echo "$results/$count"; done)
