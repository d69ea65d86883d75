#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer)
# and runs every one of them, or the ones named, one a core at a time: each for the given
# seconds, or each for the given number of inputs beyond its seeds. Prints a line per
# target with its runs, its runs per second and its outcome; fails when any target found
# a fault.
#
#   bash scripts/fuzz.sh [seconds] [target...]        seconds default to 60
#   bash scripts/fuzz.sh --inputs <n> [target...]     n inputs beyond the seeds each (CI)
#
# Counted in inputs, a slow target makes the run slow instead of passing idle; only a
# target still running after LUMOVEX_FUZZ_CAP seconds (default 600) is taken for hung,
# stopped, and failed. LUMOVEX_FUZZ_JOBS caps the targets that run at once (default: the
# cores).
#
# Each target's corpus (build/fuzz/fuzz/corpus/<target>) is kept from run to run and
# starts from its seeds: the staged assets the target names, what its seed writer makes and
# the committed inputs in fuzz/seeds/<target>/. A target of a text format gets a dictionary
# (build/fuzz/fuzz/dicts/<target>.dict): fuzz/dicts/values.dict, the format's own
# fuzz/dicts/<format>.dict and the element, attribute and key names its seeds use. What a
# fault leaves is in build/fuzz/fuzz/artifacts/, the run's output in build/fuzz/fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

usage() {
  echo "usage: $0 [seconds | --inputs <n>] [target...]" >&2
  exit 2
}
mode=seconds
amount=60
if [ "${1:-}" = "--inputs" ]; then
  mode=inputs
  amount="${2:-}"
  shift 2 || usage
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  amount="$1"
  shift
fi
if ! [[ "$amount" =~ ^[0-9]+$ ]] || [ "$amount" -lt 1 ]; then usage; fi
cap="${LUMOVEX_FUZZ_CAP:-600}"

source fuzz/common.sh
fuzz_build

work="$root/build/fuzz/fuzz"
mkdir -p "$work/corpus" "$work/seeds" "$work/dicts" "$work/artifacts" "$work/logs"

declare -A program format globs
names=()
fuzz_targets "$@"

# Sandboxes (and the fsync of every save) are far cheaper in memory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:symbolize=1"
if [ -x /usr/bin/llvm-symbolizer-14 ]; then export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14; fi
# Every report ends the run, whether the flavour's sanitizers recover or not.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

# XML inputs may grow to the largest shipped XML file, and past 100 KB in any case, from
# the start (libFuzzer's own length control would keep them near the size of the seeds).
xml_max_len=131072
while read -r size; do
  if [ "$size" -gt "$xml_max_len" ]; then xml_max_len="$size"; fi
done < <(find build/fuzz/assets -name '*.xml' -printf '%s\n')

# The names of the format that the seeds use, as dictionary entries.
seed_names() {
  local seeds="$1" kind="$2"
  case "$kind" in
    xml)
      { grep -rahoE '<[A-Za-z_][A-Za-z0-9_.:-]*' "$seeds" || true; } |
        sed -E 's|^<(.*)$|"<\1"\n"</\1>"|'
      { grep -rahoE '[A-Za-z_][A-Za-z0-9_.:-]*="' "$seeds" || true; } | sed -E 's|^(.*)="$|" \1=\\""|'
      ;;
    ini)
      { grep -rahoE '^[A-Za-z_][A-Za-z0-9_.]*=' "$seeds" || true; } | sed -E 's|^(.*)$|"\1"|'
      { grep -rahoE '^\[[A-Za-z0-9_ .]*\]' "$seeds" || true; } | sed -E 's|^(.*)$|"\1"|'
      ;;
  esac
}

# The fuzzer's arguments for the target, one a line, into logs/<target>.args.
prepare_arguments() {
  local name="$1" kind="${format[$1]}" args=(-timeout=60 -rss_limit_mb=2048 -print_final_stats=1)
  # A slow input gets less of the fuzzer's time than a quick one, so that one seed that
  # takes seconds does not set the pace of the whole run. A feature counts as rare until it
  # has been seen 32 times (255 by default): with the ten thousand features of a room, the
  # fuzzer otherwise spends a quarter of its time deciding which of them are rare.
  args+=(-entropic_scale_per_exec_time=1 -entropic_feature_frequency_threshold=32)
  if [ "$kind" != "-" ]; then
    local dict="$work/dicts/$name.dict"
    { cat fuzz/dicts/values.dict "fuzz/dicts/$kind.dict"; seed_names "$work/seeds/$name" "$kind" | sort -u; } >"$dict"
    args+=("-dict=$dict")
  fi
  if [ "$kind" = "xml" ]; then args+=("-max_len=$xml_max_len" -len_control=0); fi
  if [ "$mode" = "seconds" ]; then
    args+=("-max_total_time=$amount")
  else
    # Every seed and every kept input runs once first (twice when it looks like a leak).
    local kept
    kept=$(find "$work/corpus/$name" "$work/seeds/$name" -type f | wc -l)
    args+=("-runs=$((2 * kept + 1 + amount))")
  fi
  printf '%s\n' "${args[@]}" >"$work/logs/$name.args"
}

# At most one target a core at a time: all at once on a busy machine starves them, and a
# starved target is killed by the outer limit and reported as a fault it does not have.
jobs_max="${LUMOVEX_FUZZ_JOBS:-$(nproc)}"

# The seed writers set their targets up as the runs do: they run side by side too.
rm -f "$work/logs/seeds.failed"
for name in "${names[@]}"; do
  mkdir -p "$work/corpus/$name"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  { fuzz_seeds "$name" "$work/seeds/$name" "$work/logs/$name.seeds.log" || echo "$name" >>"$work/logs/seeds.failed"; } &
done
wait
if [ -s "$work/logs/seeds.failed" ]; then
  for name in $(cat "$work/logs/seeds.failed"); do echo "fuzz: the seed writer of $name failed, see $work/logs/$name.seeds.log" >&2; done
  exit 1
fi
for name in "${names[@]}"; do prepare_arguments "$name"; done

limit=$cap
if [ "$mode" = "seconds" ]; then limit=$((amount + cap)); fi
run_target() {
  local name="$1" status=0 args
  mapfile -t args <"$work/logs/$name.args"
  touch "$work/logs/$name.start"
  date +%s.%N >"$work/logs/$name.time"
  # The outer limit only catches a fuzzer that stops answering; libFuzzer ends the run.
  timeout --signal=KILL "$limit" "${program[$name]}" "${args[@]}" \
    -artifact_prefix="$work/artifacts/$name-" \
    "$work/corpus/$name" "$work/seeds/$name" >"$work/logs/$name.log" 2>&1 || status=$?
  date +%s.%N >>"$work/logs/$name.time"
  echo "$status" >"$work/logs/$name.status"
}
for name in "${names[@]}"; do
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
  # Per second of the whole run, the target's set-up included.
  seconds=$(awk 'NR == 1 { start = $1 } NR == 2 { printf "%.1f", $1 - start }' "$work/logs/$name.time")
  rate="?"
  if [[ "$runs" =~ ^[0-9]+$ ]]; then rate=$(awk -v r="$runs" -v s="$seconds" 'BEGIN { printf "%d", (s > 0 ? r / s : r) }'); fi
  # The runs after the seeds and the kept inputs have all been tried once.
  inited=$(sed -n 's/^#\([0-9]*\)[[:space:]]*INITED.*/\1/p' "$log" | head -1)
  beyond="?"
  if [[ "$runs" =~ ^[0-9]+$ ]] && [[ "$inited" =~ ^[0-9]+$ ]]; then beyond=$((runs - inited)); fi
  if [ "$status" -eq 0 ]; then
    outcome="clean"
    passed=$((passed + 1))
  elif [ "$status" -eq 137 ]; then
    outcome="HUNG: still running after ${limit}s, stopped (see $log)"
    failed=$((failed + 1))
  else
    what=$(grep -m1 -E "^==[0-9]+==ERROR|ERROR: libFuzzer|runtime error|SUMMARY:" "$log" |
      sed -E 's/^==[0-9]+==//' | cut -c1-120 || true)
    artifact=$(find "$work/artifacts" -name "$name-*" -newer "$work/logs/$name.start" | head -1)
    outcome="FAULT (exit $status): ${what:-see $log}${artifact:+ -> $artifact}"
    failed=$((failed + 1))
  fi
  printf 'fuzz %-18s %9s runs (%s beyond the seeds) in %ss, %s/s  %s\n' "$name" "$runs" "$beyond" "$seconds" "$rate" \
    "$outcome"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
