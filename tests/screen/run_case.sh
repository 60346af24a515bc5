#!/usr/bin/env bash
# Runs one screen case: a program, headless, on the key script of a case folder.
#
#   run_case.sh <program> <case folder>
#
# The case folder holds
#   keys      the key script (QZ_KEYS)
#   expected  the screens the program must write (QZ_SCREEN), compared whole
#   args      optional: the program's arguments, one a line
#   env       optional: KEY=VALUE lines added to the environment
#   status    optional: the exit status expected (default 0)
#   setup     optional: bash script run first in the fresh work folder (the program's
#             current directory); QZ_SOURCE_DIR, QZ_BIN_DIR and WORK are set
#   check     optional: bash script run last in the work folder; it fails the case by
#             exiting non-zero (database and file checks)
# QZ_UPDATE_SCREENS=1 writes the screens the program made into expected instead. Today's
# date (mm/dd/yy) stands as MM/DD/YY in the screens.
set -uo pipefail
prog=$1
case_dir=$(cd "$2" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qzcase.XXXXXX")
export WORK QZ_SOURCE_DIR="${QZ_SOURCE_DIR:-}" QZ_BIN_DIR="${QZ_BIN_DIR:-}"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

if [ -f "$case_dir/setup" ]; then
  bash "$case_dir/setup" || { echo "setup of $case_dir failed"; exit 1; }
fi
args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do args+=("$line"); done < "$case_dir/args"
fi
envs=()
if [ -f "$case_dir/env" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    [ -n "$line" ] && [ "${line:0:1}" != "#" ] && envs+=("$line")
  done < "$case_dir/env"
fi

env "${envs[@]}" QZ_KEYS="$case_dir/keys" QZ_SCREEN="$WORK/screen.out" \
  timeout 60 "$prog" "${args[@]}" </dev/null >"$WORK/stdout.out" 2>"$WORK/stderr.out"
rc=$?
want_rc=0
[ -f "$case_dir/status" ] && want_rc=$(tr -d ' \n' < "$case_dir/status")
fail=0
# A program stopped before its display opened (a bad key script) writes no screens.
[ -f "$WORK/screen.out" ] || : > "$WORK/screen.out"
# Today's date as the programs show it (a new note's date) is written MM/DD/YY in the
# screens, so that expected screens hold on any day.
sed -i "s#$(date +%m/%d/%y)#MM/DD/YY#g" "$WORK/screen.out"
if [ "${QZ_UPDATE_SCREENS:-}" = 1 ]; then
  cp "$WORK/screen.out" "$case_dir/expected"
elif ! diff -u "$case_dir/expected" "$WORK/screen.out"; then
  echo "screens differ from $case_dir/expected"; fail=1
fi
if [ "$rc" != "$want_rc" ]; then
  echo "exit status $rc, expected $want_rc"; fail=1
fi
if [ -f "$case_dir/check" ]; then
  bash "$case_dir/check" || { echo "check of $case_dir failed"; fail=1; }
fi
if [ $fail -ne 0 ]; then
  echo "--- stderr"; cat "$WORK/stderr.out"
fi
exit $fail
