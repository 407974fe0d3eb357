#!/usr/bin/env bash
# Runs `zulmaths encrypt` / `zulmaths decrypt` as a user would; one case per call.
#   crypt_cli_test.sh ZULMATHS CASE
set -uo pipefail
zulmaths=$1
case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No ini file of the user's and no terminal may leak into a case.
export ZULMATHS_HOME=$work/home
mkdir -p "$ZULMATHS_HOME"
unset ZULMATHS_PASSWORD

fail() { echo "FAIL: $*" >&2; exit 1; }

# run EXPECTED_STATUS [env...] -- args...; stdout in $work/out, stderr in $work/err.
run() {
  local want=$1; shift
  local envs=()
  while [[ $1 != -- ]]; do envs+=("$1"); shift; done
  shift
  env "${envs[@]}" setsid -w "$zulmaths" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [[ $got == "$want" ]] || fail "exit $got, expected $want; stderr: $(cat "$work/err")"
}

text=$'Gr\u00fc\u00dfe #65 don\'t\n\u20ac \u201cquoted\u201d\n\u65e5 line three\n'
printf '%s' "$text" >"$work/plain.txt"

case $case_name in
round_trip)
  run 0 ZULMATHS_PASSWORD=secret -- encrypt <"$work/plain.txt"
  grep -qxE 'ZulCrypt:#[0-9]+(#[0-9]+)+' "$work/out" || fail "not a ZulCrypt line: $(cat "$work/out")"
  cp "$work/out" "$work/enc.txt"
  run 0 ZULMATHS_PASSWORD=secret -- decrypt "$work/enc.txt"
  # Characters outside the code page come back as "?".
  expected=${text/$'\u65e5'/?}
  [[ $(cat "$work/out"; echo .) == "$expected." ]] || fail "round trip gave: $(cat "$work/out")"
  ;;
file_and_dash)
  run 0 ZULMATHS_PASSWORD=pw -- encrypt "$work/plain.txt"
  cp "$work/out" "$work/enc.txt"
  run 0 ZULMATHS_PASSWORD=pw -- decrypt - <"$work/enc.txt"
  cmp -s "$work/out" <(printf '%s' "${text/$'\u65e5'/?}") || fail "decrypt of - differs"
  ;;
wrong_password)
  run 0 ZULMATHS_PASSWORD=right -- encrypt "$work/plain.txt"
  cp "$work/out" "$work/enc.txt"
  run 0 ZULMATHS_PASSWORD=wrong -- decrypt "$work/enc.txt"
  cmp -s "$work/out" "$work/plain.txt" && fail "a wrong password decrypted the text"
  ;;
refuse_blank)
  run 1 ZULMATHS_PASSWORD=pw -- encrypt < <(printf ' \n\t\n')
  grep -qF 'No Text selected for Cryption' "$work/err" || fail "stderr: $(cat "$work/err")"
  [[ ! -s $work/out ]] || fail "output on refusal"
  ;;
refuse_encrypted)
  run 1 ZULMATHS_PASSWORD=pw -- encrypt < <(printf 'zulcrypt:#8#1')
  grep -qF 'No Text selected for Cryption' "$work/err" || fail "stderr: $(cat "$work/err")"
  ;;
refuse_plain_decrypt)
  run 1 -- decrypt < <(printf 'hello\n')
  grep -qF 'No Text selected for Decrypt, or no ZulCrypt at startup.' "$work/err" ||
    fail "stderr: $(cat "$work/err")"
  ;;
refuse_empty_password)
  run 1 ZULMATHS_PASSWORD= -- encrypt "$work/plain.txt"
  grep -qF 'Password may not be zero' "$work/err" || fail "stderr: $(cat "$work/err")"
  ;;
malformed)
  for bad in 'ZulCrypt:#99999999999' 'ZulCrypt:#8#x' 'ZulCrypt:' 'ZulCrypt:#3#1#2#3' \
             'ZulCrypt:#99999999'; do
    run 1 ZULMATHS_PASSWORD=pw -- decrypt < <(printf '%s' "$bad")
    [[ ! -s $work/out ]] || fail "output for $bad"
    grep -q malformed "$work/err" || fail "stderr for $bad: $(cat "$work/err")"
  done
  ;;
no_password)
  # Neither variable nor ini value nor terminal: a clear error, not a hang.
  run 2 -- encrypt "$work/plain.txt"
  grep -qF 'ZULMATHS_PASSWORD' "$work/err" || fail "stderr: $(cat "$work/err")"
  ;;
ini_password)
  # MasterPassword in section DM of the data folder's ZulMaths.ini, any letter case.
  printf '[Main]\r\nX=1\r\n[dm]\r\nmasterpassword = fromini\r\n' >"$ZULMATHS_HOME/ZulMaths.ini"
  run 0 -- encrypt "$work/plain.txt"
  cp "$work/out" "$work/enc.txt"
  run 0 ZULMATHS_PASSWORD=fromini -- decrypt "$work/enc.txt"
  cmp -s "$work/out" <(printf '%s' "${text/$'\u65e5'/?}") || fail "ini password not used"
  # The variable comes first.
  run 0 ZULMATHS_PASSWORD=other -- decrypt "$work/enc.txt"
  cmp -s "$work/out" <(printf '%s' "${text/$'\u65e5'/?}") && fail "ini preferred to the variable"
  # A blank stored password counts as none: the terminal would be asked, and there is none.
  printf '[DM]\nMasterPassword=   \n' >"$ZULMATHS_HOME/ZulMaths.ini"
  run 2 -- decrypt "$work/enc.txt"
  grep -qF "$ZULMATHS_HOME/ZulMaths.ini" "$work/err" || fail "stderr: $(cat "$work/err")"
  ;;
usage)
  run 2 -- encrypt "$work/plain.txt" "$work/plain.txt"
  run 2 -- decrypt --frobnicate
  run 2 ZULMATHS_PASSWORD=pw -- encrypt "$work/missing.txt"
  grep -qF 'missing.txt' "$work/err" || fail "stderr: $(cat "$work/err")"
  run 0 -- encrypt --help
  grep -qF 'Usage: zulmaths encrypt' "$work/out" || fail "no usage text"
  ;;
prompt)
  # The password typed at the terminal prompt, which must not be echoed.
  run 0 ZULMATHS_PASSWORD=typed -- encrypt "$work/plain.txt"
  cp "$work/out" "$work/enc.txt"
  coproc TERM_SESSION { script -qec "$zulmaths decrypt $work/enc.txt" /dev/null 2>&1; }
  seen=""
  while IFS= read -r -d ':' -t 20 -u "${TERM_SESSION[0]}" chunk; do
    seen+="$chunk:"
    [[ $seen == *"Please enter your password"* ]] && break
  done
  [[ $seen == *"Please enter your password"* ]] || fail "no prompt: $seen"
  printf 'typed\n' >&"${TERM_SESSION[1]}"
  rest=$(timeout 20 cat <&"${TERM_SESSION[0]}")
  wait "$TERM_SESSION_PID" || fail "decrypt at the prompt failed: $rest"
  [[ $rest != *typed* ]] || fail "the password was echoed: $rest"
  [[ $rest == *"don't"* ]] || fail "not decrypted: $rest"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok $case_name"
