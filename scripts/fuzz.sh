#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds.
# Seeds come from fuzz/corpus/<target>/ (committed, small); what the fuzzer learns goes to
# build/fuzz/corpus/<target>/ so the committed seeds stay small. A crash leaves its input in
# build/fuzz/findings/ and makes the script fail.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   every target, or only the named ones
#   FUZZ_RUNS=N                             also stop a target after N inputs
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ $seconds =~ ^[0-9]+$ ]] || { echo "fuzz: SECONDS must be a number" >&2; exit 2; }
shift || true
wanted=("$@")
runs=${FUZZ_RUNS:--1}
[[ $runs =~ ^-?[0-9]+$ ]] || { echo "fuzz: FUZZ_RUNS must be a number" >&2; exit 2; }

./scripts/bootstrap.sh --fuzz
build=build/fuzz
CXX=clang++ CC=clang cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZUL_BUILD_FUZZ=ON -DZUL_BUILD_TESTS=OFF -DZUL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
failed=()
for bin in "$build"/fuzz/fuzz_*; do
  [[ -x $bin ]] || continue
  name=${bin##*/fuzz_}
  if [[ ${#wanted[@]} -gt 0 && " ${wanted[*]} " != *" $name "* ]]; then continue; fi
  work="$build/corpus/$name"
  mkdir -p "$work"
  # A whole note may do its full bounded work (ten million values, under a second in a
  # release build) and take 10-15 s under the sanitizers; only beyond that is it a hang.
  timeout=10
  [[ $name == note ]] && timeout=30
  args=(-max_total_time="$seconds" -runs="$runs" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$build/findings/$name-")
  [[ -f fuzz/$name.dict ]] && args+=(-dict="fuzz/$name.dict")
  seeds=()
  [[ -d fuzz/corpus/$name ]] && seeds=("fuzz/corpus/$name")
  echo "== fuzz_$name for ${seconds}s"
  if ! "$bin" "${args[@]}" "$work" "${seeds[@]}" 2>"$build/fuzz_$name.log"; then
    failed+=("$name")
  fi
  { grep -E "^#[0-9]+[[:space:]].*cov:" "$build/fuzz_$name.log" | tail -n 1
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz_$name.log"; } || true
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: findings in ${failed[*]} (see $build/findings and $build/fuzz_<target>.log)" >&2
  exit 1
fi
echo "fuzz: no findings"
