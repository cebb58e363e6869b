#!/usr/bin/env bash
# Starts veskaro in a real terminal (tmux) and checks what it leaves in the shell once it has
# ended, with exit code 0: after an unattended run at 80×28 and 80×25 the exit text on row 1 in
# yellow, the status report below it and the shell's next line on row 17; after leaving the menu
# the shell's next line right below the exit text. Also on terminals without an alternate screen
# (vt100, linux), where the DOS screen was drawn on the shell's own: the exit text once.
# Usage: start_exit.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: start_exit.sh BUILD_DIR}"
program="$build/veskaro"
[[ -x "$program" ]] || { echo "start_exit: $program is missing" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin start-exit "start_exit: "
drive="$work"  # drive C:, empty
exit_text="VESKARO  Ver 3.80/C1-1193"

# run NAME ROWS TERM PARAMETERS: starts the program in a new session and waits until it has ended
# or shows its menu.
run() {
  local name="$1" rows="$2" term="$3" parameters="$4"
  session="start-exit-$name"
  tmuxc new-session -d -s "$session" -x 80 -y "$rows" \
    "TERM=$term '$program' --drive 'C=$drive' $parameters; echo \"VK-EXIT-\$?\"; sleep 60"
}

# check_end NAME ROW: the program ended with 0, the exit text once, on row 1, and the shell's
# next line (the exit code) on ROW.
check_end() {
  local name="$1" row="$2" count exit_row
  wait_pane -n 200 "$session" VK-EXIT- || true
  [[ "$pane" == *VK-EXIT-0* ]] || fail "$name: the program did not end with exit code 0"
  count="$(grep -c "$exit_text" <<<"$pane" || true)"
  [[ "$count" == 1 ]] || fail "$name: the exit text stands $count times in the terminal"
  [[ "$(sed -n 1p <<<"$pane")" == "$exit_text"* ]] || fail "$name: the exit text is not on row 1"
  exit_row="$(grep -n VK-EXIT- <<<"$pane" | cut -d: -f1)"
  [[ "$exit_row" == "$row" ]] || fail "$name: the shell goes on on row $exit_row, not $row"
}

# The 256-colour tmux at both sizes, then terminals without an alternate screen.
for setup in "28 tmux-256color" "25 tmux-256color" "25 vt100" "25 linux"; do
  read -r rows term <<<"$setup"
  before=$failures
  run "auto-$rows-$term" "$rows" "$term" "c: auto"
  check_end "80x$rows $term, unattended" 17
  [[ "$pane" == *"Gefundene löschbare Dateien : 0"* ]] ||
    fail "80x$rows $term: the status report is missing"
  if [[ "$term" == tmux-256color ]]; then
    first="$(tmuxc capture-pane -p -e -t "$session" | sed -n 1p)"
    [[ "$first" == *$'\e[38;5;227m'*"$exit_text"* ]] ||
      fail "80x$rows $term: the exit text is not yellow: $(cat -v <<<"$first")"
  fi
  if ((failures > before)); then
    echo "--- pane at 80x$rows, TERM=$term ---" >&2
    echo "$pane" >&2
  fi
  tmuxc kill-session -t "$session" 2>/dev/null || true
done

for term in tmux-256color vt100; do
  before=$failures
  run "menu-$term" 25 "$term" ""
  wait_pane "$session" " Löschen  Suchen  Statusbericht" || fail "$term: the menu did not come"
  tmuxc send-keys -t "$session" Escape
  check_end "80x25 $term, menu left" 2
  if ((failures > before)); then
    echo "--- pane after the menu, TERM=$term ---" >&2
    echo "$pane" >&2
  fi
  tmuxc kill-session -t "$session" 2>/dev/null || true
done

finish "the exit text stays once, in yellow, with the shell going on below it"
