#!/usr/bin/env bash
# Starts veskaro unattended in a real terminal (tmux) at 80×28 and at 80×25 and checks that the
# exit text stays in the terminal once the program has ended, with exit code 0.
# Usage: start_exit.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: start_exit.sh BUILD_DIR}"
program="$build/veskaro"
[[ -x "$program" ]] || { echo "start_exit: $program is missing" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin start-exit "start_exit: "
drive="$work"  # drive C:, empty

for size in 80x28 80x25; do
  columns="${size%x*}"
  rows="${size#*x}"
  session="start-exit-$rows"
  tmuxc new-session -d -s "$session" -x "$columns" -y "$rows" \
    "'$program' --drive 'C=$drive' c: auto; echo \"VK-EXIT-\$?\"; sleep 60"
  wait_pane -n 200 "$session" VK-EXIT- || true
  if [[ "$pane" != *"VESKARO  Ver 3.80/C1-1193"* ]]; then
    fail "$size: the exit text is missing"
  fi
  if [[ "$pane" != *VK-EXIT-0* ]]; then
    fail "$size: the program did not end with exit code 0"
  fi
  if ((failures > 0)); then
    echo "--- pane at $size ---" >&2
    echo "$pane" >&2
  fi
  tmuxc kill-session -t "$session" 2>/dev/null || true
done

finish "the exit text stays at 80x28 and 80x25"
