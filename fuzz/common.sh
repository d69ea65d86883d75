# What scripts/fuzz.sh and fuzz/replay.sh share, sourced from the repository's top folder:
# the fuzz flavour's build, its list of targets and each target's seeds.

# Installs what is missing and builds build/fuzz (clang-14), LUMOVEX_FUZZ_JOBS at a time.
fuzz_build() {
  bash scripts/deps.sh
  CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMOVEX_FUZZ=ON >/dev/null
  cmake --build build/fuzz -j "${LUMOVEX_FUZZ_JOBS:-$(nproc)}"
}

# Fills program[name], format[name] (xml, ini, font, or - for a binary one), globs[name]
# and names from the list fuzz/CMakeLists.txt wrote (name <TAB> program <TAB> format <TAB>
# seed globs), keeping the targets given, or all of them; an unknown name ends the script.
# The caller declares: declare -A program format globs; names=().
fuzz_targets() {
  local name binary kind patterns
  while IFS=$'\t' read -r name binary kind patterns; do
    [ -n "$name" ] || continue
    program[$name]="$binary"
    format[$name]="$kind"
    globs[$name]="$patterns"
    names+=("$name")
  done <build/fuzz/fuzz/targets.txt
  [ $# -gt 0 ] || return 0
  for name in "$@"; do
    if [ -z "${program[$name]:-}" ]; then
      echo "no fuzz target \"$name\"; there are: ${names[*]}" >&2
      exit 2
    fi
  done
  names=("$@")
}

# fuzz_seeds <target> <folder> <log>: the folder, emptied, receives the target's seeds: the
# committed inputs in fuzz/seeds/<target>/, the staged assets its globs name and what its
# seed writer makes (its output goes to the log).
fuzz_seeds() {
  local name="$1" seeds="$2" pattern file
  rm -rf "$seeds"
  mkdir -p "$seeds"
  if [ -d "fuzz/seeds/$name" ]; then cp fuzz/seeds/"$name"/* "$seeds"/ 2>/dev/null || true; fi
  for pattern in ${globs[$name]}; do
    for file in build/fuzz/assets/$pattern; do
      [ -f "$file" ] && cp "$file" "$seeds/asset_$(echo "${file#build/fuzz/assets/}" | tr '/' '_')"
    done
  done
  LUMOVEX_FUZZ_SEEDS="$seeds" "${program[$name]}" >"$3" 2>&1
}
