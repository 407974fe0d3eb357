#!/usr/bin/env bash
# Calculates the same lines with `zulmaths calc` and with `bc -l`, in one run, and prints
# the ratio of their CPU times (bc / zulmaths; the target is at least 10). Two mixes:
#   arithmetic   + - * / and parentheses only
#   sqrt         the same with a square root in every line
# Usage: bench/calc/compare_bc.sh [ZULMATHS] [LINES]
#   ZULMATHS defaults to build/release/app/zulmaths, LINES to 200000.
set -euo pipefail
cd "$(dirname "$0")/../.."

zulmaths=${1:-build/release/app/zulmaths}
lines=${2:-200000}

if ! command -v bc >/dev/null 2>&1; then
  echo "compare_bc: bc is not installed; install it with: sudo apt-get install bc" >&2
  exit 2
fi
if [[ ! -x $zulmaths ]]; then
  echo "compare_bc: $zulmaths not found; build first (cmake --build build/release)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_lines FORMAT: one expression per line, k = 1 .. LINES; ours end in "=".
make_lines() {
  awk -v n="$lines" -v fmt="$1" -v note="$work/note.txt" -v calc="$work/bc.txt" 'BEGIN {
    for (k = 1; k <= n; k++) {
      e = sprintf(fmt, k, k, k % 97)
      print e " =" > note
      print e > calc
    }
  }'
}

# cpu_seconds INPUT CMD...: user + system CPU seconds of CMD reading INPUT (output dropped).
cpu_seconds() {
  local input=$1
  shift
  local TIMEFORMAT='%U %S'
  { time "$@" <"$input" >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f", $1 + $2 }'
}

compare() {
  local mix=$1 format=$2
  make_lines "$format"
  # Both must calculate every line.
  local ours theirs
  ours=$("$zulmaths" calc - <"$work/note.txt" | grep -c '= [-0-9]' || true)
  theirs=$(bc -l <"$work/bc.txt" | grep -c . || true)
  if [[ $ours -ne $lines || $theirs -lt $lines ]]; then
    echo "compare_bc: $mix: results missing (zulmaths $ours, bc $theirs of $lines)" >&2
    exit 1
  fi
  local z b
  z=$(cpu_seconds "$work/note.txt" "$zulmaths" calc -)
  b=$(cpu_seconds "$work/bc.txt" bc -l)
  awk -v m="$mix" -v z="$z" -v b="$b" -v n="$lines" 'BEGIN {
    if (z < 0.001) z = 0.001
    printf "%-11s %7d lines   zulmaths %6.2f s   bc -l %6.2f s   ratio %5.1fx\n", m, n, z, b, b / z
  }'
}

compare arithmetic '(%d + 1.5) * 2.25 - %d / 7 + 3 * (%d - 0.5)'
compare sqrt 'sqrt(%d + 0.5) * 2.25 - %d / 7 + 3 * (%d - 0.5)'
