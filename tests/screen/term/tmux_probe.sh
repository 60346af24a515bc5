#!/usr/bin/env bash
# Runs the display probe on the terminal display inside a detached tmux of 80x25, types
# keys and checks what the pane shows: box characters, reverse video, the cursor
# position, decoded keys, the bell, a wide mode and the way back from it, and a clean exit
# with the terminal given back: the last screen readable above what the shell writes
# next, the terminal's own cursor style again (the cursor tool alone leaves its
# underline), also after a signal. In a locale without UTF-8 the frames and arrows must
# still show, drawn with the terminal's own line-drawing characters, and the note mark as
# a printable character. A terminal too small, or a TERM unset or unknown, ends the
# program at start with status 2 and a message that fits 80 columns.
#
# The demo script finds a terminal too small before it builds or wipes anything.
#
#   tmux_probe.sh <term_probe> <curfix> <demo.sh>
set -uo pipefail
prog=$1
curfix=$2
demo=$3
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/qztmux.XXXXXX")
sock="qzprobe$$"
tm() { timeout 10 tmux -L "$sock" -f /dev/null "$@"; }
# tmux keeps its socket in a folder under TMUX_TMPDIR: the work folder, so that the run
# leaves nothing behind. A socket's path has at most 107 bytes, so below a long TMPDIR the
# socket goes into a short folder of its own instead.
tmux_dir=$work
[ ${#work} -gt 80 ] && tmux_dir=$(mktemp -d /tmp/qzsock.XXXXXX)
export TMUX_TMPDIR=$tmux_dir
cleanup() { tm kill-server >/dev/null 2>&1; rm -rf "$work" "$tmux_dir"; }
trap cleanup EXIT

session=probe
fail() { echo "FAIL: $*"; echo "--- pane"; tm capture-pane -p -t "$session" 2>/dev/null; exit 1; }

# Waits until the pane shows the text (at most 10 s).
wait_for() {
  for _ in $(seq 100); do
    tm capture-pane -p -t "$session" 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# The pane as the user sees it: the characters of the terminal's line-drawing set (between
# shift-out and shift-in, which may span lines) as the glyphs the terminal shows for them,
# colours left out.
seen_pane() {
  tm capture-pane -p -e -t "$session" | perl -CS -Mutf8 -0777 -pe '
    s/\e\[[0-9;]*m//g;
    s{\x0e([^\x0f]*)\x0f?}{ my $t = $1; $t =~ tr/lqkxmjtuwvn\-.+,0/┌─┐│└┘├┤┬┴┼↑↓→←█/; $t }ge'
}

# Without UTF-8 in the locale: the same box and arrows, through the line-drawing set.
for locale in C POSIX; do
  session="probe_$locale"
  tm new-session -d -s "$session" -x 80 -y 25 \
    "env -u QZ_KEYS -u QZ_PC -u LANGUAGE LANG=$locale LC_ALL=$locale TERM=tmux-256color '$prog'; echo \$? > '$work/status_$locale'; sleep 30" \
    || fail "tmux did not start"
  wait_for "PROBE" || fail "the probe did not draw in the $locale locale"
  pane=$(seen_pane)
  grep -qF "┌────────┐" <<<"$pane" || fail "top of the box in the $locale locale"
  grep -qF "│ PROBE  │" <<<"$pane" || fail "side of the box in the $locale locale"
  grep -qF "└────────┘" <<<"$pane" || fail "bottom of the box in the $locale locale"
  grep -qF "↑↓ arrows * note" <<<"$pane" || fail "arrows and the note mark in the $locale locale"
  tm send-keys -t "$session" q
  for _ in $(seq 100); do [ -s "$work/status_$locale" ] && break; sleep 0.1; done
  [ "$(cat "$work/status_$locale" 2>/dev/null)" = 0 ] || fail "the probe did not end well in the $locale locale"
done
session=probe

# Waits until the pane's logged output holds the bytes (at most 5 s).
wait_log() {
  for _ in $(seq 50); do
    grep -qF -- "$1" "$work/output" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# The parameters of the colour escapes the pane sends before the first text on its line.
sgr_before() {
  local line
  line=$(tm capture-pane -p -e -t probe | grep -F -- "$1" | head -1)
  grep -oE $'\e\\[[0-9;]*m' <<<"${line%%"$1"*}" | tr -d '\033[m' | tr ';\n' '  '
}

# The probe starts a moment late so that the pane's output is logged from its first byte.
tm new-session -d -s probe -x 80 -y 25 \
  "sleep 0.5; env -u QZ_KEYS -u QZ_PC LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color QZ_VGA=54,43,132 '$prog'; echo \$? > '$work/status'; echo AFTER-THE-PROGRAM; sleep 30" \
  || fail "tmux did not start"
tm pipe-pane -t probe -o "cat >> '$work/output'" || fail "the pane's output cannot be logged"
wait_for "PROBE" || fail "the probe did not draw"

pane=$(tm capture-pane -p -t probe)
grep -qF "┌────────┐" <<<"$pane" || fail "top of the box"
grep -qF "│ PROBE  │" <<<"$pane" || fail "side of the box"
grep -qF "└────────┘" <<<"$pane" || fail "bottom of the box"
grep -qF "↑↓ arrows ♫ note" <<<"$pane" || fail "control-range glyphs"

# Attribute 70h: black on light grey. The pane's escapes before the text must set it.
sgr=$(sgr_before REVERSE)
black=0; grey=0
for p in $sgr; do
  [ "$p" = 30 ] && black=1
  [ "$p" = 47 ] && grey=1
  [ "$p" = 7 ] && { black=1; grey=1; }
done
[ $black = 1 ] && [ $grey = 1 ] || fail "reverse video: escapes were '$sgr'"

# Attribute FFh: bright white on bright white, the last of the 256 colour pairs.
sgr=$(sgr_before BRIGHT)
fg=0; bg=0
for p in $sgr; do
  [ "$p" = 97 ] && fg=1
  [ "$p" = 107 ] && bg=1
done
[ $fg = 1 ] && [ $bg = 1 ] || fail "bright colours: escapes were '$sgr'"

pos=$(tm display-message -p -t probe '#{cursor_x},#{cursor_y}')
[ "$pos" = "19,9" ] || fail "cursor at $pos, expected 19,9"

# The cursor shape goes out as the terminal's cursor-style control: block first, then
# the underline the probe sets after its first key.
wait_log $'\e[2 q' || fail "the block cursor was not set"
tm send-keys -t probe F1
wait_for "KEY 3B00" || fail "F1 was not decoded"
wait_log $'\e[4 q' || fail "the underline cursor was not set"
tm send-keys -t probe Escape
wait_for "KEY 011B" || fail "a lone Esc was not decoded"
tm send-keys -t probe C-c
wait_for "KEY 2E03" || fail "Ctrl-C did not arrive as a key"
tm send-keys -t probe M-x
wait_for "KEY 2D00" || fail "Alt-X was not decoded"
# A window that shrinks while the program runs shows a notice and the program goes on;
# grown again, the window shows the screen again.
tm resize-window -t probe -x 70 -y 25
wait_for "Make the terminal window larger to go on." || fail "no notice in a window too small"
# In a narrow window the notice is broken into lines at blanks, none of it cut off.
tm resize-window -t probe -x 30 -y 12
wait_for "larger to go on." || fail "no notice in a narrow window"
notice=$(tm capture-pane -p -t probe | sed 's/ *$//' | tr '\n' ' ' | tr -s ' ')
grep -qF "this screen needs 25 rows of 80 columns. Make the terminal window larger to go on." \
  <<<"$notice" || fail "the notice in a narrow window is not whole: $notice"
tm send-keys -t probe F2
tm resize-window -t probe -x 80 -y 25
wait_for "KEY 3C00" || fail "the screen did not come back, or F2 was lost, after the window grew"
grep -qF "│ PROBE  │" <<<"$(tm capture-pane -p -t probe)" || fail "the box after the window grew"


# The bell character given to the BIOS teletype reaches the terminal as its bell.
before=$(stat -c %s "$work/output")
tm send-keys -t probe b
wait_for "KEY 3062" || fail "b was not decoded"
sleep 0.2
tail -c +$((before + 1)) "$work/output" | grep -q $'\a' || fail "the bell did not reach the terminal"

# Work that looks at the keyboard after every step shows its progress meanwhile, and Esc
# stops it.
tm send-keys -t probe l
wait_for "WORK 1" || fail "the screen did not follow the work"
tm send-keys -t probe Escape
wait_for "STOPPED" || fail "Esc did not stop the work"

# The wide mode in a window large enough for it, then back: nothing of the wide screen
# stays beyond the normal one.
tm resize-window -t probe -x 132 -y 43
tm send-keys -t probe w
wait_for "WIDE" || fail "the wide mode did not show"
tm send-keys -t probe n
wait_for "KEY 316E" || fail "n was not decoded"
pane=$(tm capture-pane -p -t probe)
grep -qF "WIDE" <<<"$pane" && fail "the wide screen stays after the switch back"
grep -qF "│ PROBE  │" <<<"$pane" || fail "the box after the switch back"
tm resize-window -t probe -x 80 -y 25

# The last cursor-style control in the bytes logged from a pane.
last_style() { grep -aoE $'\e\\[[0-9] q' "$1" | tail -1 | tr -d '\033[ q'; }

tm send-keys -t probe q
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
[ -s "$work/status" ] || fail "the probe did not end"
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
wait_for "AFTER-THE-PROGRAM" || fail "the shell did not go on after the probe"
# The last screen stays readable, and what comes after the program stands below it.
pane=$(tm capture-pane -p -t probe)
box=$(grep -nF "│ PROBE  │" <<<"$pane" | head -1 | cut -d: -f1)
key=$(grep -nF "KEY 316E" <<<"$pane" | head -1 | cut -d: -f1)
after=$(grep -nF "AFTER-THE-PROGRAM" <<<"$pane" | head -1 | cut -d: -f1)
[ -n "$box" ] && [ -n "$key" ] || fail "the last screen is gone after the program ended"
[ "$after" -gt "$key" ] || fail "the shell's output does not stand below the last screen"
grep -qF "HIDDEN" <<<"$pane" && fail "text nobody saw shows in the last screen"
[ "$(last_style "$work/output")" = 0 ] || fail "the terminal's own cursor style was not given back"

# A program that handed the terminal to another and then ends on a cleared screen leaves a
# cleared screen: what the other program wrote is not left standing above the prompt.
session=cleared
tm new-session -d -s cleared -x 80 -y 25 \
  "env -u QZ_KEYS -u QZ_PC LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color '$prog'; echo \$? > '$work/status_cleared'; sleep 30" \
  || fail "tmux did not start"
wait_for "PROBE" || fail "the probe did not draw"
tm send-keys -t cleared x
for _ in $(seq 100); do [ -s "$work/status_cleared" ] && break; sleep 0.1; done
[ "$(cat "$work/status_cleared" 2>/dev/null)" = 0 ] || fail "the probe did not end after the hand-over"
sleep 0.2
grep -qF "EXTERNAL-PROGRAM-TEXT" <<<"$(tm capture-pane -p -t cleared)" \
  && fail "another program's text stands where the program's cleared last screen should be"

# Ended by a signal: the same.
session=sig
tm new-session -d -s sig -x 80 -y 25 \
  "sleep 0.5; env -u QZ_KEYS -u QZ_PC LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color '$prog'; echo \$? > '$work/status_sig'; sleep 30" \
  || fail "tmux did not start"
tm pipe-pane -t sig -o "cat >> '$work/output_sig'" || fail "the pane's output cannot be logged"
wait_for "PROBE" || fail "the probe did not draw"
tm send-keys -t sig k
for _ in $(seq 100); do [ -s "$work/status_sig" ] && break; sleep 0.1; done
[ "$(cat "$work/status_sig" 2>/dev/null)" = 143 ] || fail "the probe was not ended by its signal"
grep -qF "│ PROBE  │" <<<"$(tm capture-pane -p -t sig)" || fail "the last screen is gone after a signal"
[ "$(last_style "$work/output_sig")" = 0 ] || fail "the cursor style was not given back after a signal"

# The cursor tool leaves its underline.
session=curfix
tm new-session -d -s curfix -x 80 -y 25 \
  "sleep 0.5; env -u QZ_KEYS -u QZ_PC TERM=tmux-256color '$curfix'; echo \$? > '$work/status_curfix'; sleep 30" \
  || fail "tmux did not start"
tm pipe-pane -t curfix -o "cat >> '$work/output_curfix'" || fail "the pane's output cannot be logged"
for _ in $(seq 100); do [ -s "$work/status_curfix" ] && break; sleep 0.1; done
[ "$(cat "$work/status_curfix" 2>/dev/null)" = 0 ] || fail "curfix did not end well"
sleep 0.2
[ "$(last_style "$work/output_curfix")" = 4 ] || fail "curfix did not leave the underline cursor"

# Found wrong at start: a terminal of 80 x 24, TERM unknown, unset, or naming a terminal
# that cannot place its cursor.
n=0
while IFS='|' read -r size envs want; do
  n=$((n + 1))
  session="start$n"
  tm new-session -d -s "$session" -x 80 -y "$size" \
    "env -u QZ_KEYS -u QZ_PC $envs '$prog' 2> '$work/err$n'; echo \$? > '$work/status$n'; sleep 30" \
    || fail "tmux did not start"
  for _ in $(seq 100); do [ -s "$work/status$n" ] && break; sleep 0.1; done
  [ "$(cat "$work/status$n" 2>/dev/null)" = 2 ] || fail "$envs at $size rows: exit status $(cat "$work/status$n" 2>/dev/null)"
  msg=$(tr '\n' ' ' < "$work/err$n")
  grep -qF -- "$want" <<<"$msg" || fail "$envs at $size rows: the message was: $msg"
  awk 'length > 80 { exit 1 }' "$work/err$n" || fail "$envs at $size rows: a line of the message is wider than 80: $msg"
done <<'CASES'
24|TERM=tmux-256color|term_probe: the terminal has 24 rows of 80 columns; this screen needs 25 rows of 80 columns. Make the terminal window larger and start the program again.
25|TERM=qz-no-such-terminal|term_probe: the terminal type "qz-no-such-terminal" that TERM names is not known here.
25|-u TERM|term_probe: TERM is not set.
25|TERM=dumb|term_probe: the terminal type "dumb" that TERM names cannot place the cursor.
CASES

# The demo in a copy whose build step only leaves a mark: at 80 x 24 it stops first.
mkdir -p "$work/demo/scripts"
cp "$demo" "$work/demo/demo.sh"
printf '#!/usr/bin/env bash\ntouch "%s/demo/built"\nexit 1\n' "$work" > "$work/demo/scripts/install-deps.sh"
chmod +x "$work/demo/scripts/install-deps.sh"
session=demo
tm new-session -d -s demo -x 80 -y 24 \
  "bash '$work/demo/demo.sh' 2> '$work/err_demo'; echo \$? > '$work/status_demo'; sleep 30" || fail "tmux did not start"
for _ in $(seq 100); do [ -s "$work/status_demo" ] && break; sleep 0.1; done
[ "$(cat "$work/status_demo" 2>/dev/null)" = 2 ] || fail "demo.sh at 80 x 24: exit status $(cat "$work/status_demo" 2>/dev/null)"
[ -e "$work/demo/built" ] && fail "demo.sh went on to build in a terminal too small"
grep -qF "the terminal has 24 rows of 80 columns" "$work/err_demo" || fail "demo.sh at 80 x 24 said: $(cat "$work/err_demo")"
awk 'length > 80 { exit 1 }' "$work/err_demo" || fail "demo.sh's message is wider than 80 columns"
echo "ok"
