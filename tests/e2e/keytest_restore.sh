#!/usr/bin/env bash
# The terminal console gives the terminal back: after Esc Esc, after SIGTERM, SIGHUP, SIGINT,
# SIGQUIT and SIGABRT (what an uncaught exception ends in), the pane has left the alternate
# screen, mouse reporting is off, and the terminal is in its normal (cooked, echoing) mode.
# Usage: keytest_restore.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: keytest_restore.sh BUILD_DIR}"
program="$build/keytest"
[[ -x "$program" ]] || { echo "keytest_restore.sh: $program is missing" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin restore "keytest_restore.sh: "

for how in ${VK_RESTORE_WAYS:-esc TERM HUP INT QUIT ABRT}; do
  session="restore-$how"
  # The shell records the terminal modes once keytest has ended, however it ended.
  tmuxc new-session -d -s "$session" -x 80 -y 25 \
    "ulimit -c 0; sh -c 'echo \$\$ > $work/pid; exec $program'; echo \"VK-END-\$?\"; stty -a > '$work/stty-$how'; sleep 60"
  wait_pane "$session" "Esc twice quits" || { fail "$how: keytest did not start"; continue; }
  [[ "$(tmuxc display -p -t "$session" '#{alternate_on}')" == 1 ]] || fail "$how: no alternate screen"
  [[ "$(tmuxc display -p -t "$session" '#{mouse_any_flag}')" == 1 ]] || fail "$how: no mouse reports"
  case "$how" in
    esc)
      tmuxc send-keys -t "$session" Escape
      sleep 0.3
      tmuxc send-keys -t "$session" Escape
      ;;
    *) kill -"$how" "$(cat "$work/pid")" ;;
  esac
  wait_pane "$session" "VK-END-" || { fail "$how: keytest did not end"; continue; }
  for _ in $(seq 1 50); do [[ -s "$work/stty-$how" ]] && break; sleep 0.1; done
  [[ "$(tmuxc display -p -t "$session" '#{alternate_on}')" == 0 ]] || fail "$how: still on the alternate screen"
  [[ "$(tmuxc display -p -t "$session" '#{mouse_any_flag}')" == 0 ]] || fail "$how: mouse reports still on"
  if [[ ! -s "$work/stty-$how" ]] || grep -Eq -- '(^| )-(icanon|echo|isig|ixon)(;| |$)' "$work/stty-$how"; then
    fail "$how: terminal modes not restored: $(cat "$work/stty-$how" 2>/dev/null)"
  fi
  tmuxc kill-session -t "$session" 2>/dev/null || true
done

finish "the terminal came back every time"
