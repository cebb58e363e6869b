#!/usr/bin/env bash
# Runs keytest in a real terminal (tmux, 80×25) and checks the BIOS key codes it reports for
# keys tmux sends the way a user's terminal would, then that Esc twice ends it.
# Usage: keytest.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: keytest.sh BUILD_DIR}"
program="$build/keytest"
[[ -x "$program" ]] || { echo "keytest.sh: $program is missing" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin keytest "keytest.sh: "

tmuxc new-session -d -s keys -x 80 -y 25 "'$program'; echo \"VK-EXIT-\$?\"; sleep 60"

wait_pane keys "Esc twice quits" || { fail "keytest did not start"; exit 1; }

# Each key is sent on its own, so that an Esc is never taken as the start of the next key.
keys=(C-Left C-PgDn M-h F1 M-F1 BTab BSpace C-h C-k)
codes=(0x7300 0x7600 0x2300 0x3B00 0x6800 0x0F00 0x0E08 0x2308 0x250B)
for i in "${!keys[@]}"; do
  tmuxc send-keys -t keys "${keys[$i]}"
  wait_pane keys "key ${codes[$i]}" || true
done
tmuxc send-keys -t keys Escape
wait_pane keys "key 0x011B" || true

for i in "${!keys[@]}"; do
  grep -q "^key ${codes[$i]} " <<<"$pane" || fail "${keys[$i]} did not give ${codes[$i]}"
done
grep -q "^key 0x011B kEsc" <<<"$pane" || fail "Escape did not give 0x011B"

sleep 0.2
tmuxc send-keys -t keys Escape
if ! wait_pane keys "VK-EXIT-0"; then
  fail "Esc twice did not end keytest"
elif ! grep -q "^key 0x7300 kCtrlLeft" <<<"$pane"; then
  fail "the final screen was not left in the terminal"
fi

if ((failures > 0)); then
  echo "--- pane ---" >&2
  echo "$pane" >&2
fi
finish "all key codes right"
