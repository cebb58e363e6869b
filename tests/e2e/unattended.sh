#!/usr/bin/env bash
# An unattended run, "veskaro --drive C=TREE C: AUTO", with a setup file beside a copy of the
# program that holds one asking rule (*.BAK, "&Immer") and one deleting rule (*.TMP, "&Nie"):
# in a real terminal (tmux) the asking rule's file is asked about and the answer counts; without
# a terminal nobody can answer, so that file stays. Both leave the status report behind, end
# with exit code 0 and change nothing outside TREE. A drive that is not there ends with exit code 3
# and, without a terminal, a line on standard error.
# Usage: unattended.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: unattended.sh BUILD_DIR}"
[[ -x "$build/veskaro" ]] || { echo "unattended: $build/veskaro is missing" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin unattended "unattended: "
at_exit 'chmod -R u+w "$work" 2>/dev/null || true'

# The program and its setup file: scan mode 1; rule 1 *.BAK asking, rule 2 *.TMP deleting.
mkdir -p "$work/bin"
cp "$build/veskaro" "$work/bin/veskaro"
[[ -f "$build/VESKARO.DRV" ]] && cp "$build/VESKARO.DRV" "$work/bin/"
setup_file() {
  printf '\x01'                      # scanMode
  printf '\x01\x00'                  # confirm of rules 1 and 2
  printf '\x01%.0s' 3 4 5 6 7 8 9    # rules 3..9 ask (and are empty)
  printf '\x01*\x00\x00\x00\x00\x00\x00\x00'  # masks of rules 1 and 2
  printf '\x01*\x00\x00\x00\x00\x00\x00\x00'
  for _ in 3 4 5 6 7 8 9; do printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00'; done
  printf '\x03BAK'                   # extensions
  printf '\x03TMP'
  for _ in 3 4 5 6 7 8 9; do printf '\x00\x00\x00\x00'; done
}
setup_file > "$work/bin/VESKARO.CFG"
[[ $(stat -c %s "$work/bin/VESKARO.CFG") == 127 ]] || { echo "unattended: setup file size" >&2; exit 1; }

make_tree() {
  local tree="$1"
  mkdir -p "$tree/SUB" "$tree/OLD.DIR"
  echo "backup" > "$tree/A.BAK"
  echo "temp" > "$tree/B.TMP"
  echo "temp2" > "$tree/SUB/C.TMP"
  echo "old" > "$tree/OLD.DIR/D.TMP"
  echo "keep" > "$tree/KEEP.TXT"
  ln -s "$work/outside/TARGET.TMP" "$tree/LINK.TMP"
}
mkdir -p "$work/outside"
echo "target" > "$work/outside/TARGET.TMP"
echo "outside backup" > "$work/outside/X.BAK"
snapshot() { (cd "$work" && find outside bin -printf '%p %s %m %T@\n' | sort && md5sum outside/* bin/*); }
before="$(snapshot)"

check_tree() {
  local tree="$1" label="$2" bak_kept="$3"
  for gone in B.TMP SUB/C.TMP OLD.DIR/D.TMP LINK.TMP; do
    [[ -e "$tree/$gone" || -L "$tree/$gone" ]] && fail "$label: $gone was not deleted"
  done
  [[ -f "$tree/KEEP.TXT" ]] || fail "$label: KEEP.TXT was deleted"
  if [[ "$bak_kept" == yes ]]; then
    [[ -f "$tree/A.BAK" ]] || fail "$label: A.BAK was deleted without an answer"
  else
    [[ -e "$tree/A.BAK" ]] && fail "$label: A.BAK was not deleted though the answer was yes"
  fi
  [[ "$(snapshot)" == "$before" ]] || fail "$label: something outside the drive changed"
}

# --- in a terminal: the question for A.BAK is answered with "Ja" --------------------------------
make_tree "$work/tree1"
session="unattended"
tmuxc new-session -d -s "$session" -x 80 -y 28 \
  "'$work/bin/veskaro' --drive 'C=$work/tree1' C: AUTO; echo \"VK-EXIT-\$?\"; sleep 60"
wait_pane "$session" "Datei löschen?" VK-EXIT- || true
if [[ "$pane" == *"Datei löschen?"* ]]; then
  [[ "$pane" == *'Datei : C:\A.BAK'* ]] || fail "terminal: the question does not name C:\\A.BAK"
  tmuxc send-keys -t "$session" j
else
  fail "terminal: no question for A.BAK"
fi
wait_pane "$session" VK-EXIT- || true
[[ "$pane" == *VK-EXIT-0* ]] || fail "terminal: no exit code 0"
[[ "$pane" == *"VESKARO  Ver 3.80/C1-1193"* ]] || fail "terminal: the exit text is missing"
for line in "Statusbericht" "Gefundene löschbare Dateien : 5" "Davon wurden gelöscht       : 5"; do
  [[ "$pane" == *"$line"* ]] || fail "terminal: the status report lacks '$line'"
done
((failures > 0)) && { echo "--- pane ---" >&2; echo "$pane" >&2; }
check_tree "$work/tree1" terminal no

# --- without a terminal: nobody answers, so A.BAK stays ------------------------------------------
make_tree "$work/tree2"
set +e
"$work/bin/veskaro" --drive "C=$work/tree2" C: AUTO < /dev/null > "$work/batch.txt" 2>&1
code=$?
set -e
[[ $code == 0 ]] || fail "batch: exit code $code"
batch="$(cat "$work/batch.txt")"
for line in "VESKARO  Ver 3.80/C1-1193" "Gefundene löschbare Dateien : 5" \
  "Davon wurden gelöscht       : 4"; do
  [[ "$batch" == *"$line"* ]] || fail "batch: the printed screen lacks '$line'"
done
((failures > 0)) && { echo "--- printed screen ---" >&2; echo "$batch" >&2; }
check_tree "$work/tree2" batch yes

# --- a drive the drive table does not hold: said so, then the exit screen, and exit code 3 -------
session="missing"
tmuxc new-session -d -s "$session" -x 80 -y 28 \
  "'$work/bin/veskaro' --drive 'C=$work/tree2' X: AUTO; echo \"VK-EXIT-\$?\"; sleep 60"
wait_pane "$session" "ist nicht vorhanden" VK-EXIT- || true
[[ "$pane" == *"Laufwerk X: ist nicht vorhanden!"* ]] || fail "missing drive: not named in a box"
tmuxc send-keys -t "$session" Enter
wait_pane "$session" VK-EXIT- || true
[[ "$pane" == *VK-EXIT-3* && "$pane" == *"VESKARO  Ver 3.80/C1-1193"* ]] ||
  fail "missing drive: no exit screen with exit code 3"
set +e
timeout 20 "$work/bin/veskaro" --drive "C=$work/tree2" x: auto < /dev/null > "$work/missing.out" 2> "$work/missing.err"
code=$?
set -e
[[ $code == 3 ]] || fail "missing drive without a terminal: exit code $code"
[[ "$(cat "$work/missing.err")" == "Laufwerk X: ist nicht vorhanden!" ]] ||
  fail "missing drive without a terminal: standard error says '$(cat "$work/missing.err")'"
[[ -f "$work/tree2/A.BAK" && -f "$work/tree2/KEEP.TXT" ]] || fail "missing drive: C: was touched"

finish "asked and answered in a terminal, declined without one; nothing outside the drive changed"
