#!/usr/bin/env bash
# Installs what is missing, builds ZulMaths (Release) and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target zulmaths
exec build/release/app/zulmaths "$@"
