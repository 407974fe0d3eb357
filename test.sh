#!/usr/bin/env bash
# Installs what is missing, builds ZulMaths and runs its test suite.
#   ./test.sh              Release build, all tests
#   ./test.sh --sanitize   the same under AddressSanitizer + UndefinedBehaviorSanitizer
#   ./test.sh --fuzz [S] [TARGET...]
#                          builds the libFuzzer targets (clang) and runs each (or the named
#                          ones) for S seconds (60); FUZZ_RUNS=N also stops a target after N inputs
set -euo pipefail
cd "$(dirname "$0")"

mode=release
case "${1:-}" in
  "") ;;
  --sanitize) mode=sanitize ;;
  --fuzz) mode=fuzz ;;
  *) echo "usage: ./test.sh [--sanitize | --fuzz [SECONDS] [TARGET...]]" >&2; exit 2 ;;
esac

if [[ $mode == fuzz ]]; then
  shift
  exec ./scripts/fuzz.sh "$@"
fi

./scripts/bootstrap.sh

jobs=$(nproc)
if [[ $mode == sanitize ]]; then
  build=build/sanitize
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUL_SANITIZE=ON \
        -DZUL_BUILD_BENCH=OFF >/dev/null
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  build=build/release
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$jobs"
# The same locale on every machine, so no test depends on the user's.
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
