#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and sanitizers in a build folder of their own,
# runs each for a set time, and prints its executions and findings.
# Usage: fuzz.sh <build folder> <seconds per target>
#
# Every input that fails is written into fuzz/corpus/<target>/, where it stays: `make test`
# replays those folders through the same targets (built there with the usual compiler). New
# inputs that only widen coverage stay in the build folder.
set -uo pipefail
build=$1 seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# clang 19 is the first Debian 12 clang that reads GCC 12's <expected>.
compiler=clang++-19
packages=(clang-19 libclang-rt-19-dev)
source scripts/debian-packages.sh
install_missing_packages "${packages[@]}" || exit 1

targets=()
for source in fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  [ "$name" = replay_main ] || targets+=("$name")
done

# -Wno-deprecated-declarations: clang reports GCC 12's own headers using what C++23 deprecates.
flags="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined -Wno-deprecated-declarations"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_CXX_FLAGS="$flags" -DKELDRANE_FUZZ=ON -DKELDRANE_NO_GUI=ON -DBUILD_TESTING=OFF >/dev/null || exit 1
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null || exit 1

status=0
for name in "${targets[@]}"; do
  kept="fuzz/corpus/$name"
  working="$build/corpus/$name"
  mkdir -p "$kept" "$working"
  before=$(ls "$kept" | wc -l)
  log="$build/fuzz_$name.log"
  # The working folder first: libFuzzer adds what it finds there; the kept inputs are read.
  "$build/fuzz_$name" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$kept/" \
    "$working" "$kept" >"$log" 2>&1
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  findings=$(($(ls "$kept" | wc -l) - before))
  echo "fuzz $name: ${executions:-0} executions, $findings findings"
  if ((findings > 0)) || ! grep -q '^stat::number_of_executed_units' "$log"; then
    status=1
    echo "  see $log; the failing inputs are in $kept/"
  fi
done
exit $status
