#!/usr/bin/env bash
# The program in a stock xterm under a virtual X server (Xvfb), as a user starts it: Alt+U, K
# opens the setup dialog (xterm sends Alt+letter as an 8-bit character unless its meta key sends
# escape, which the program switches on), the dialog's grey and the help line's cyan are the
# 256-colour entries nearest to the VGA colours (#A8A8A8, #00AFAF), not xterm's own palette
# (#E5E5E5, #00CDCD), and xterm's meta mode is given back as it was found, when the program
# ends and after SIGTERM. Needs xvfb-run, xauth, xterm, xdotool and ImageMagick's import and
# convert (packages xvfb xauth xterm xdotool imagemagick); without them it says so and checks
# nothing.
# Usage: xterm.sh BUILD_DIR
set -uo pipefail

build="${1:?usage: xterm.sh BUILD_DIR}"
[[ -x "$build/veskaro" && -x "$build/keytest" ]] || {
  echo "xterm: veskaro or keytest is missing in $build" >&2
  exit 1
}
for tool in xvfb-run xauth xterm xdotool import convert; do
  command -v "$tool" >/dev/null || {
    echo "xterm: skipped, $tool is not installed (packages xvfb xauth xterm xdotool imagemagick)"
    exit 0
  }
done

if [[ -z "${VK_XTERM_INNER:-}" ]]; then
  VK_XTERM_INNER=1 exec xvfb-run -a -s "-screen 0 800x600x24" bash "$0" "$@"
fi

source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin xterm "xterm: "
mkdir -p "$work/tree"
echo old >"$work/tree/A.BAK"

# A shell helper run inside the xterm: asks xterm for the state of its meta-sends-escape mode
# (DECRQM) and appends the answer (1 set, 2 reset) to a file.
cat >"$work/meta" <<'HELPER'
#!/bin/bash
old=$(stty -g)
stty raw -echo min 0 time 10
printf '\033[?1036$p'
reply=$(dd bs=1 count=16 2>/dev/null)
stty "$old"
[[ "$reply" =~ 1036\;([0-9]) ]] && echo "${BASH_REMATCH[1]}" >>"$1" || echo "?" >>"$1"
HELPER
chmod +x "$work/meta"

# start_xterm COMMAND: a stock xterm of 80x25 at the top left running COMMAND between two
# queries of the meta mode; sets $xterm_pid and $window.
start_xterm() {
  rm -f "$work/modes" "$work/done"
  xterm -geometry 80x25+0+0 -e bash -c \
    "'$work/meta' '$work/modes'; $1; '$work/meta' '$work/modes'; touch '$work/done'; sleep 30" &
  xterm_pid=$!
  window=""
  for _ in $(seq 1 50); do
    window="$(xdotool search --pid "$xterm_pid" 2>/dev/null | tail -1)"
    [[ -n "$window" ]] && break
    sleep 0.1
  done
  [[ -n "$window" ]] && xdotool windowfocus --sync "$window" 2>/dev/null
}
stop_xterm() {
  kill "$xterm_pid" 2>/dev/null
  wait "$xterm_pid" 2>/dev/null
}
wait_done() {
  for _ in $(seq 1 100); do [[ -f "$work/done" ]] && return 0; sleep 0.1; done
  return 1
}
# The colour of the middle of a screen cell (1-based row and column), from the xterm's size.
cell_colour() {
  local geometry width height x y
  geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
  width="${geometry%x*}"
  height="${geometry#*x}"
  x=$((2 + ($2 - 1) * (width - 4) / 80 + (width - 4) / 160))
  y=$((2 + ($1 - 1) * (height - 4) / 25 + (height - 4) / 50))
  convert "$work/shot.png" -format "%[hex:p{$x,$y}]" info: | cut -c1-6
}
# wait_colour ROW COLUMN HEX: screenshots every 0.3 s, at most 30 times, until the cell shows the
# colour; $colour holds the last one seen.
wait_colour() {
  for _ in $(seq 1 30); do
    import -window root "$work/shot.png"
    colour="$(cell_colour "$1" "$2")"
    [[ "$colour" == "$3" ]] && return 0
    sleep 0.3
  done
  return 1
}
check_modes() {
  local modes
  modes="$(tr '\n' ' ' <"$work/modes" 2>/dev/null)"
  [[ "$modes" == "2 2 " ]] || fail "$1: xterm's meta mode before and after: '$modes', not '2 2 '"
}

# --- the program: Alt+U, K opens the setup dialog; its colours; Esc on the dialog, the pull-down
# and the bar ends it ------------------------------------------------------------------------
start_xterm "'$build/veskaro' --drive 'C=$work/tree'"
wait_colour 25 75 00AFAF || fail "the help line's background is #$colour, not #00AFAF"
xdotool key alt+u
sleep 0.5
xdotool key k
wait_colour 18 40 A8A8A8 ||
  fail "the setup dialog's background is #$colour, not #A8A8A8 (did Alt+U, K open it?)"
for _ in 1 2 3; do
  xdotool key Escape
  sleep 0.5
done
wait_done || fail "the program did not end after Esc"
check_modes "Esc"
[[ -f "$work/tree/A.BAK" ]] || fail "A.BAK was deleted"
if ((failures > 0)); then
  cp "$work/shot.png" "${TMPDIR:-/tmp}/vk-xterm-failure.png" &&
    echo "xterm: the screen is in ${TMPDIR:-/tmp}/vk-xterm-failure.png" >&2
fi
stop_xterm

# --- SIGTERM: the meta mode is given back by the signal handler -------------------------------
rm -f "$work/pid"
start_xterm "sh -c 'echo \$\$ > $work/pid; exec $build/keytest'"
sleep 1.5
if [[ -s "$work/pid" ]] && kill -0 "$(cat "$work/pid")" 2>/dev/null; then
  kill -TERM "$(cat "$work/pid")"
  wait_done || fail "keytest did not end on SIGTERM"
else
  fail "keytest did not start"
fi
check_modes "SIGTERM"
stop_xterm

finish "Alt keys, fixed colours and xterm's meta mode given back in a stock xterm"
