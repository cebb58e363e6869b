#!/usr/bin/env bash
# Starts veskaro unattended in a real terminal (tmux) at 80×28 and at 80×25 and checks that the
# exit text stays in the terminal once the program has ended, with exit code 0.
# Usage: start_exit.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: start_exit.sh BUILD_DIR}"
program="$build/veskaro"
[[ -x "$program" ]] || { echo "start_exit: $program is missing" >&2; exit 1; }

socket="vk-start-exit-$$"
drive="$(mktemp -d)"
tmuxc() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmuxc kill-server 2>/dev/null || true
  rm -rf "$drive"
}
trap cleanup EXIT

failures=0
for size in 80x28 80x25; do
  columns="${size%x*}"
  rows="${size#*x}"
  session="start-exit-$rows"
  tmuxc new-session -d -s "$session" -x "$columns" -y "$rows" \
    "'$program' --drive 'C=$drive' c: auto; echo \"VK-EXIT-\$?\"; sleep 60"
  pane=""
  for _ in $(seq 1 200); do
    pane="$(tmuxc capture-pane -p -t "$session")"
    [[ "$pane" == *VK-EXIT-* ]] && break
    sleep 0.1
  done
  if [[ "$pane" != *"VESKARO  Ver 3.80/C1-1193"* ]]; then
    echo "start_exit: $size: the exit text is missing" >&2
    failures=$((failures + 1))
  fi
  if [[ "$pane" != *VK-EXIT-0* ]]; then
    echo "start_exit: $size: the program did not end with exit code 0" >&2
    failures=$((failures + 1))
  fi
  if ((failures > 0)); then
    echo "--- pane at $size ---" >&2
    echo "$pane" >&2
  fi
  tmuxc kill-session -t "$session" 2>/dev/null || true
done

if ((failures > 0)); then
  echo "start_exit: $failures failure(s)" >&2
  exit 1
fi
echo "start_exit: the exit text stays at 80x28 and 80x25"
