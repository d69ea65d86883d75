#!/usr/bin/env bash
# Installs what is missing, builds the test flavour (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test, then every fuzz target for 2,000 inputs
# and the replay of hostile numbers through them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMOVEX_TESTS=ON -DLUMOVEX_BENCH=ON -DLUMOVEX_SANITIZE=ON
cmake --build build/test
cd build/test
# Tests never touch a real save folder or display.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export XDG_DATA_HOME="$PWD/test-home" HOME="$PWD/test-home"
mkdir -p "$XDG_DATA_HOME"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$PWD/../../tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --output-on-failure -j "$(nproc)"

# The sound system shares streams between the main thread and the "audio" thread, and
# the map's tiles load their previews on worker threads: their tests run once more under
# ThreadSanitizer.
cd ../..
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMOVEX_TESTS=ON -DLUMOVEX_TSAN=ON
cmake --build build/tsan --target audio_tests screens_tests
cd build/tsan
export TSAN_OPTIONS="halt_on_error=1:suppressions=$PWD/../../tests/tsan.supp"
ctest --output-on-failure -j "$(nproc)" -R '^(Al|Sound|SilentSound|DefaultDeviceSound|PlayList|MusicPlayList|PreviewThreads)'

# Every reader of outside data once more, under the fuzzer: each target tries its seeds and
# 2,000 inputs beyond them, one a core at a time, so a reader that regresses on damaged
# input fails here, and a target that slows down makes this stage slower rather than
# trying fewer inputs (only one still running after ten minutes fails, as hung).
# LUMOVEX_FUZZ_INPUTS=0 skips it.
cd ../..
fuzz_inputs="${LUMOVEX_FUZZ_INPUTS:-2000}"
if [ "$fuzz_inputs" -gt 0 ]; then bash scripts/fuzz.sh --inputs "$fuzz_inputs"; fi

# Every seed, and copies of the XML seeds with hostile numbers, once through every target
# on the same build: any report of undefined behaviour fails.
bash fuzz/replay.sh
