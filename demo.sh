#!/usr/bin/env bash
# Builds the programs, makes the demo archive under demo/ and starts one retrieval program on
# it in this terminal: QZI01QBE signed on as the demo user John Smith, any other build as the
# archive administrator (the user with rights to all seven applications).
#
#   ./demo.sh [program] [application sequence number]
#
# program: QZC04QBE, QZI01QBE (the default), QZC01QBE, QZI16QBE, QZC99QBE, QZC02QBE or
# QZC03QBE, in capitals or not; the application is the program's (QZC03 for QZC03QBE).
# The sequence number is 1 by default; QZI01 and QZC99 also have a sequence 2.
set -euo pipefail
cd "$(dirname "$0")"
programs="QZC04QBE QZI01QBE QZC01QBE QZI16QBE QZC99QBE QZC02QBE QZC03QBE"
program=QZI01QBE
if [ $# -gt 0 ] && ! [[ $1 =~ ^[0-9]+$ ]]; then
  program=$(echo "$1" | tr '[:lower:]' '[:upper:]')
  shift
fi
if ! [[ " $programs " == *" $program "* ]]; then
  echo "demo.sh: no program $program; the programs are $programs" >&2
  exit 2
fi
seq=${1:-1}
if ! [[ $seq =~ ^[0-9]+$ ]]; then
  echo "demo.sh: the sequence number must be a number, not \"$seq\"" >&2
  exit 2
fi
# The programs need 80 x 25; a smaller terminal (80 x 24 is the usual default) is found
# before anything is built or the demo archive is wiped.
if [ -t 0 ] && [ -t 1 ]; then
  read -r rows cols < <(stty size 2>/dev/null || echo "0 0")
  if [ "${rows:-0}" -gt 0 ] && { [ "$rows" -lt 25 ] || [ "$cols" -lt 80 ]; }; then
    echo "demo.sh: the terminal has $rows rows of $cols columns; the programs need 25 rows" >&2
    echo "of 80 columns. Make the terminal window larger and start the demo again." >&2
    exit 2
  fi
fi
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x "build/bin/$program" ]; then
  echo "Build finished; $program is not part of this build yet."
  exit 0
fi
if [ ! -t 0 ] || [ ! -t 1 ]; then
  echo "The demo runs in a terminal of at least 80 x 25; start it from one." >&2
  exit 1
fi
# A fresh archive every time, so earlier demo runs leave nothing behind.
rm -rf demo
build/bin/qz_fixture demo >/dev/null
# The example image viewer and graphic tools, in the current folder of drive C:, where the
# programs look for them, so that F10 on an image, F9 and the graphic print show something.
cp -R install/examples/. demo/c/
cd demo
export DBPATH="$PWD" DBDATE=MDY2/ QZ_D=C QZ_DRIVES="$PWD/qz-drives.conf"
user=(ADMIN ARCHIVE)
[ "$program" = QZI01QBE ] && user=(JOHN SMITH)
exec "../build/bin/$program" "${program%QBE}" "$seq" "${user[@]}"
