#!/usr/bin/env bash
# Runs keytest in a real terminal (tmux, 80×25) and checks the BIOS key codes it reports for
# keys tmux sends the way a user's terminal would, then that Esc twice ends it.
# Usage: keytest.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: keytest.sh BUILD_DIR}"
program="$build/keytest"
[[ -x "$program" ]] || { echo "keytest.sh: $program is missing" >&2; exit 1; }

socket="vk-$$"
tmuxc() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmuxc kill-server 2>/dev/null || true' EXIT

tmuxc new-session -d -s keys -x 80 -y 25 "'$program'; echo \"VK-EXIT-\$?\"; sleep 60"

wait_for() {  # wait_for TEXT: until the pane shows TEXT (at most 10 s)
  for _ in $(seq 1 100); do
    pane="$(tmuxc capture-pane -p -t keys)"
    [[ "$pane" == *"$1"* ]] && return 0
    sleep 0.1
  done
  return 1
}

wait_for "Esc twice quits" || { echo "keytest.sh: keytest did not start" >&2; exit 1; }

# Each key is sent on its own, so that an Esc is never taken as the start of the next key.
keys=(C-Left C-PgDn M-h F1 M-F1 BTab BSpace C-h C-k)
codes=(0x7300 0x7600 0x2300 0x3B00 0x6800 0x0F00 0x0E08 0x2308 0x250B)
for i in "${!keys[@]}"; do
  tmuxc send-keys -t keys "${keys[$i]}"
  wait_for "key ${codes[$i]}" || true
done
tmuxc send-keys -t keys Escape
wait_for "key 0x011B" || true

failures=0
for i in "${!keys[@]}"; do
  if ! grep -q "^key ${codes[$i]} " <<<"$pane"; then
    echo "keytest.sh: ${keys[$i]} did not give ${codes[$i]}" >&2
    failures=$((failures + 1))
  fi
done
grep -q "^key 0x011B kEsc" <<<"$pane" || { echo "keytest.sh: Escape did not give 0x011B" >&2; failures=$((failures + 1)); }

sleep 0.2
tmuxc send-keys -t keys Escape
if ! wait_for "VK-EXIT-0"; then
  echo "keytest.sh: Esc twice did not end keytest" >&2
  failures=$((failures + 1))
elif ! grep -q "^key 0x7300 kCtrlLeft" <<<"$pane"; then
  echo "keytest.sh: the final screen was not left in the terminal" >&2
  failures=$((failures + 1))
fi

if ((failures > 0)); then
  echo "--- pane ---" >&2
  echo "$pane" >&2
  echo "keytest.sh: $failures failure(s)" >&2
  exit 1
fi
echo "keytest.sh: all key codes right"
