#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer)
# and runs every one of them, or the ones named, for the given seconds each, a core each.
# Prints a line per target with its runs and outcome; fails when any target found a fault.
#
#   bash scripts/fuzz.sh [seconds] [target...]      seconds default to 60
#
# Each target's corpus (build/fuzz/fuzz/corpus/<target>) is kept from run to run and
# starts from its seeds: the staged assets the target names, what its seed writer makes and
# the committed inputs in fuzz/seeds/<target>/. What a fault leaves is in
# build/fuzz/fuzz/artifacts/, the run's output in build/fuzz/fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

seconds="${1:-60}"
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [seconds] [target...]" >&2
  exit 2
fi

source fuzz/common.sh
fuzz_build

work="$root/build/fuzz/fuzz"
mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts" "$work/logs"

declare -A program globs
names=()
fuzz_targets "$@"

# Sandboxes (and the fsync of every save) are far cheaper in memory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:symbolize=1"
if [ -x /usr/bin/llvm-symbolizer-14 ]; then export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14; fi
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

for name in "${names[@]}"; do fuzz_seeds "$name" "$work/seeds/$name" "$work/logs/$name.seeds.log"; done

# At most one target a core at a time: all at once on a busy machine starves them, and a
# starved target is killed by the outer limit and reported as a fault it does not have.
jobs_max="${LUMOVEX_FUZZ_JOBS:-$(nproc)}"
run_target() {
  local name="$1" status=0
  touch "$work/logs/$name.start"
  # The outer limit only catches a fuzzer that stops answering; libFuzzer ends the run.
  timeout --signal=KILL $((seconds + 600)) "${program[$name]}" \
    -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$name-" \
    "$work/corpus/$name" "$work/seeds/$name" >"$work/logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$work/logs/$name.status"
}
for name in "${names[@]}"; do
  mkdir -p "$work/corpus/$name"
  rm -f "$work/logs/$name.status"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  run_target "$name" &
done
wait

passed=0
failed=0
for name in "${names[@]}"; do
  log="$work/logs/$name.log"
  status=$(cat "$work/logs/$name.status" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [ -n "$runs" ] || runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)
  [ -n "$runs" ] || runs="?"
  if [ "$status" -eq 0 ]; then
    outcome="clean"
    passed=$((passed + 1))
  else
    what=$(grep -m1 -E "^==[0-9]+==ERROR|ERROR: libFuzzer|runtime error|SUMMARY:" "$log" |
      sed -E 's/^==[0-9]+==//' | cut -c1-120 || true)
    artifact=$(find "$work/artifacts" -name "$name-*" -newer "$work/logs/$name.start" | head -1)
    outcome="FAULT (exit $status): ${what:-see $log}${artifact:+ -> $artifact}"
    failed=$((failed + 1))
  fi
  printf 'fuzz %-18s %10s runs in %ss  %s\n' "$name" "$runs" "$seconds" "$outcome"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
