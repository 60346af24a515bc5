#!/usr/bin/env bash
# Builds the programs, makes the demo archive under demo/ and starts the retrieval program
# QZI01QBE on it in this terminal, signed on as the demo user John Smith.
#
#   ./demo.sh [application sequence number]     (default 1; 2 is the second invoice series)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/bin/QZI01QBE ]; then
  echo "Build finished; the retrieval program is not part of this build yet."
  exit 0
fi
if [ ! -t 0 ] || [ ! -t 1 ]; then
  echo "The demo runs in a terminal of at least 80 x 25; start it from one." >&2
  exit 1
fi
# A fresh archive every time, so earlier demo runs leave nothing behind.
rm -rf demo
build/bin/qz_fixture demo >/dev/null
cd demo
export DBPATH="$PWD" DBDATE=MDY2/ QZ_D=C QZ_DRIVES="$PWD/qz-drives.conf"
exec ../build/bin/QZI01QBE QZI01 "${1:-1}" JOHN SMITH
