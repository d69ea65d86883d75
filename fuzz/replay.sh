#!/usr/bin/env bash
# Replays every seed of every fuzz target, and hostile copies of its XML seeds (every number
# set to 2147483648, -2147483649, nan or 1e15: fuzz/replay/hostile_numbers.cpp), through
# the target once each, without fuzzing, on the fuzz flavour (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer with float-to-integer overflow). Undefined behaviour does not
# stop a run here, so one pass lists every report; the script fails when there is any.
#
#   bash fuzz/replay.sh [target...]
#
# Prints a line per target with its inputs and outcome, then each report with the input
# that first showed it. The inputs are in build/fuzz/fuzz/replay/<target>/ (seeds/ and
# crafted/), the targets' output in build/fuzz/fuzz/replay/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

jobs_max="${LUMOVEX_FUZZ_JOBS:-$(nproc)}"
source fuzz/common.sh
fuzz_build

work="$root/build/fuzz/fuzz/replay"
rm -rf "$work"
mkdir -p "$work/logs"

declare -A program format globs
names=()
fuzz_targets "$@"

if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:symbolize=1"
if [ -x /usr/bin/llvm-symbolizer-14 ]; then export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14; fi
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

# The seeds a fuzz run starts from (committed, staged and written), and their hostile copies.
for name in "${names[@]}"; do
  seeds="$work/$name/seeds"
  fuzz_seeds "$name" "$seeds" "$work/logs/$name.seeds.log"
  find "$seeds" -type f -print0 | sort -z |
    xargs -0 -r "$root/build/fuzz/fuzz/bin/hostile_numbers" "$work/$name/crafted" >/dev/null
done

# Each target's inputs in batches, a core each: a process per input would spend most of
# the time setting the target up.
batch_size=64
batches=()
for name in "${names[@]}"; do
  find "$work/$name/seeds" "$work/$name/crafted" -type f 2>/dev/null | sort >"$work/$name/inputs"
  split -l "$batch_size" -d -a 4 "$work/$name/inputs" "$work/$name/batch."
  for list in "$work/$name"/batch.*; do [ -f "$list" ] && batches+=("$name:$list"); done
done
# A fault that ends the process (a crash, a leak, a hang) is noted, and the batch goes on
# after the input that caused it.
run_batch() {
  local name="$1" list="$2" status=0 rest last start=$SECONDS
  local log="$work/logs/$name.${list##*.}.log"
  rest="$list.rest"
  cp "$list" "$rest"
  : >"$log"
  : >"$log.status"
  while [ -s "$rest" ]; do
    status=0
    xargs -d '\n' "${program[$name]}" -timeout=60 -rss_limit_mb=2048 <"$rest" >>"$log" 2>&1 ||
      status=$?
    [ "$status" -ne 0 ] || break
    echo "$status" >>"$log.status"
    last=$(sed -n 's/^Running: //p' "$log" | tail -1)
    # Nothing ran, or the last input ran through: a fault of the set-up or of the exit.
    if [ -z "$last" ] || ! grep -qxF -- "$last" "$rest"; then break; fi
    sed -i "1,$(grep -nxF -- "$last" "$rest" | head -1 | cut -d: -f1)d" "$rest"
  done
  echo $((SECONDS - start)) >"$log.seconds"
}
for entry in "${batches[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  run_batch "${entry%%:*}" "${entry#*:}" &
done
wait

# A report names the input libFuzzer was running when it came.
passed=0
failed=0
for name in "${names[@]}"; do
  stopped=""
  seconds=0
  : >"$work/$name/reports"
  for log in "$work/logs/$name".[0-9]*.log; do
    [ -f "$log" ] || continue
    seconds=$((seconds + $(cat "$log.seconds")))
    for status in $(cat "$log.status"); do
      stopped="${stopped:+$stopped, }${log#"$work/"} (exit $status)"
    done
    awk '/^Running: / { input = substr($0, 10) }
      /runtime error:|^==[0-9]+==ERROR|ERROR: libFuzzer|^ALARM:/ {
        line = $0; sub(/^==[0-9]+==/, "", line); print line "  <- " input }' "$log" \
      >>"$work/$name/reports"
  done
  found=$(wc -l <"$work/$name/reports")
  if [ "$found" -eq 0 ] && [ -z "$stopped" ]; then
    outcome="clean"
    passed=$((passed + 1))
  else
    outcome="FAULT: $found reports${stopped:+; stopped: $stopped}"
    failed=$((failed + 1))
  fi
  printf 'replay %-18s %6s inputs in %4ss  %s\n' "$name" "$(wc -l <"$work/$name/inputs")" "$seconds" "$outcome"
done

# Each place once (a report's values differ from input to input), with the first input.
for name in "${names[@]}"; do
  sed "s|$root/||g; s|^|$name  |" "$work/$name/reports"
done | awk '{ place = $2 } !seen[place]++' >"$work/reports.txt"
if [ -s "$work/reports.txt" ]; then
  echo "reports, a line a place (target, report, input):"
  cat "$work/reports.txt"
fi
echo "replay: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
