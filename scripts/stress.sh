#!/usr/bin/env bash
# Runs the whole test command N times in a row (default 20) while a full build of its own
# runs beside it on every core, and prints how many runs passed. A flaky test shows here.
set -uo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20}"
load_dir="build/stress-load"
logs="build/stress-logs"
mkdir -p "$logs"

# The load: rebuild a separate release tree from scratch, over and over.
# It runs in a process group of its own, so that it ends with every compiler it started.
setsid bash -c '
  while true; do
    rm -rf "$0"
    cmake -S . -B "$0" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1
    cmake --build "$0" -j "$(nproc)" >/dev/null 2>&1
  done' "$load_dir" &
load_pid=$!
trap 'kill -- -"$load_pid" 2>/dev/null' EXIT

passed=0
for i in $(seq 1 "$runs"); do
  if bash scripts/test.sh >"$logs/run-$i.log" 2>&1; then
    passed=$((passed + 1))
    echo "run $i: passed"
  else
    echo "run $i: FAILED (see $logs/run-$i.log)"
  fi
done
echo "$passed of $runs runs passed"
[ "$passed" -eq "$runs" ]
