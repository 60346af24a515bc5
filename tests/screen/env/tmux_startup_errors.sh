#!/usr/bin/env bash
# Starts the program in a detached tmux of 80x25 on archives with a start-up fault and
# checks that its message is still on the screen, and the exit status right, after the
# program has given the terminal back.
#
#   tmux_startup_errors.sh <program> <qz_fixture>
set -uo pipefail
prog=$1
fixture=$2
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/qzenv.XXXXXX")
sock="qzenv$$"
tm() { timeout 10 tmux -L "$sock" -f /dev/null "$@"; }
# tmux keeps its socket in a folder under TMUX_TMPDIR: the work folder, so that the run
# leaves nothing behind. A socket's path has at most 107 bytes, so below a long TMPDIR the
# socket goes into a short folder of its own instead.
tmux_dir=$work
[ ${#work} -gt 80 ] && tmux_dir=$(mktemp -d /tmp/qzsock.XXXXXX)
export TMUX_TMPDIR=$tmux_dir
cleanup() { tm kill-server >/dev/null 2>&1; rm -rf "$work" "$tmux_dir"; }
trap cleanup EXIT
"$fixture" "$work/arch" >/dev/null || { echo "FAIL: no fixture archive"; exit 1; }

failures=0
# name | environment | the text the screen must show | exit status
cases=(
  "no drive table|QZ_DRIVES=$work/none.conf DBDATE=MDY2/|drive table $work/none.conf: No such file|2"
  "bad DBDATE|DBDATE=DMY2|DBDATE \"DMY2\" is not a date form|2"
  "no database|DBPATH=$work DBDATE=MDY2/|Database tarvello not found|1"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r name envs text want <<<"$c"
  n=$((n + 1))
  # One session a case on the one server: a server that is shutting down would refuse
  # the next session.
  tm new-session -d -s "env$n" -x 80 -y 25 -c "$work/arch" \
    "env -u QZ_KEYS -u QZ_PC QZ_D=C $envs LANG=C.UTF-8 TERM=tmux-256color '$prog' QZI01 1 JOHN SMITH; echo \$? > '$work/status$n'; sleep 30" \
    || { echo "FAIL: tmux did not start"; exit 1; }
  for _ in $(seq 100); do [ -s "$work/status$n" ] && break; sleep 0.1; done
  # -J joins the rows a long message wraps onto (a long TMPDIR makes the path wrap).
  pane=$(tm capture-pane -p -J -t "env$n" 2>/dev/null)
  got=$(cat "$work/status$n" 2>/dev/null)
  if [ "$got" != "$want" ]; then
    echo "FAIL ($name): exit status '${got}', expected $want"; failures=1
  fi
  if ! grep -qF -- "$text" <<<"$pane"; then
    echo "FAIL ($name): the screen does not show \"$text\""; echo "--- pane"; echo "$pane"; failures=1
  fi
done
exit $failures
