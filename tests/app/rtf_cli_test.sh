#!/usr/bin/env bash
# Runs `zulmaths calc` / `zulmaths clear` on RTF notes as a user would; one case per call.
#   rtf_cli_test.sh ZULMATHS DATA_DIR CASE
set -uo pipefail
zulmaths=$1
data=$2
case_name=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZULMATHS_HOME=$work/home
mkdir -p "$ZULMATHS_HOME"
# No window, no display: the command line must not need one.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

fail() { echo "FAIL: $*" >&2; exit 1; }

# run EXPECTED_STATUS args...; stdout in $work/out, stderr in $work/err.
run() {
  local want=$1; shift
  "$zulmaths" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [[ $got == "$want" ]] || fail "exit $got, expected $want; stderr: $(cat "$work/err")"
}

has() { grep -qF -- "$1" "$2" || fail "'$1' not in $2: $(cat "$2")"; }

cp "$data/note.rtf" "$work/note.rtf"
cp "$data/stopped.rtf" "$work/stopped.rtf"

case $case_name in
prints_text)
  run 0 calc "$work/note.rtf"
  has 'Shopping list for grüße' "$work/out"
  has 'x + 1 = 7.000000000' "$work/out"
  has 'Price = 3 Euro' "$work/out"
  # The plot picture is no text: its line is left out.
  has $'plot(v)\nv =' "$work/out"
  grep -q $'\xef\xbf\xbc' "$work/out" && fail "object character in the text"
  [[ -s $work/err ]] && fail "stderr not empty: $(cat "$work/err")"
  cmp -s "$data/note.rtf" "$work/note.rtf" || fail "the note was changed without --in-place"
  ;;
in_place_is_stable)
  chmod 640 "$work/note.rtf"
  run 0 calc --in-place "$work/note.rtf"
  head -c 5 "$work/note.rtf" | grep -qF '{\rtf' || fail "not RTF"
  [[ $(grep -o 'pngblip' "$work/note.rtf" | wc -l) == 1 ]] || fail "not one picture"
  has 'ZulMaths plot' "$work/note.rtf"
  [[ $(stat -c %a "$work/note.rtf") == 640 ]] || fail "mode changed to $(stat -c %a "$work/note.rtf")"
  cp "$work/note.rtf" "$work/first.rtf"
  run 0 calc --in-place "$work/note.rtf"
  cmp -s "$work/first.rtf" "$work/note.rtf" || fail "a second calc changed the file"
  ;;
output_and_clear)
  run 0 calc -o "$work/calculated.rtf" "$work/note.rtf"
  cmp -s "$data/note.rtf" "$work/note.rtf" || fail "-o changed the source"
  run 0 clear "$work/note.rtf"
  cp "$work/out" "$work/plain-before"
  run 0 clear "$work/calculated.rtf"
  cmp -s "$work/plain-before" "$work/out" || fail "clear left: $(diff "$work/plain-before" "$work/out")"
  run 0 clear -o - "$work/calculated.rtf"
  head -c 5 "$work/out" | grep -qF '{\rtf' || fail "-o - is not RTF"
  ;;
stopped)
  run 1 calc -o "$work/out.rtf" "$work/stopped.rtf"
  has 'stopped.rtf:2:' "$work/err"
  has 'Divide by 0' "$work/err"
  # The error is in the note, red with a wavy underline.
  has '\ulwave' "$work/out.rtf"
  has 'Divide by 0' "$work/out.rtf"
  ;;
file_errors)
  run 2 calc "$work/missing.rtf"
  has 'missing.rtf' "$work/err"
  cp "$work/note.rtf" "$work/keep.rtf"
  mkdir "$work/dir.rtf"
  run 2 calc "$work/dir.rtf"
  run 2 calc -o "$work/no/such/folder/out.rtf" "$work/note.rtf"
  cmp -s "$work/keep.rtf" "$work/note.rtf" || fail "the note changed"
  ;;
plain_plot_is_stable)
  # A plain-text note cannot hold the picture: it is left out, and the file stays put.
  printf 'v := (1, 2, 3)\nplot(v)\nthe end\n' >"$work/plot.txt"
  run 0 calc --in-place "$work/plot.txt"
  cp "$work/plot.txt" "$work/first.txt"
  run 0 calc --in-place "$work/plot.txt"
  cmp -s "$work/first.txt" "$work/plot.txt" || fail "grew: $(cat "$work/plot.txt")"
  grep -q $'\xef\xbf\xbc' "$work/plot.txt" && fail "object character in the text"
  has $'plot(v)\nthe end' "$work/plot.txt"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
