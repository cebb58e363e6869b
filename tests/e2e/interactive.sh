#!/usr/bin/env bash
# The interactive program in a real terminal (tmux), driven through its main menu the way a
# person would: a search run and a delete run on a drive mapped to a temporary tree, the status
# report, the setup dialog with a validation question, "Setup sichern" (the file written is
# compared byte for byte with the settings entered) and "Setup laden", and leaving with Esc; at
# 80x28 the setup dialog stands two rows lower.
# Usage: interactive.sh BUILD_DIR
set -uo pipefail

build="${1:?usage: interactive.sh BUILD_DIR}"
[[ -x "$build/veskaro" && -f "$build/VESKARO.DRV" ]] || {
  echo "interactive: veskaro or VESKARO.DRV is missing in $build" >&2
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin interactive "FAILED: "

# The program runs from a copy in the tree of drive C:, so its setup file lands there too.
mkdir -p "$work/PROG" "$work/DATA/SUB"
cp "$build/veskaro" "$build/VESKARO.DRV" "$work/PROG/"
printf 'old' >"$work/DATA/OLD.BAK"
printf 'temp' >"$work/DATA/SUB/X.TMP"
printf 'keep' >"$work/DATA/KEEP.TXT"

session=""

start() {  # start ROWS
  session="interactive-$1"
  tmuxc new-session -d -s "$session" -x 80 -y "$1" \
    "cd '$work' && PROG/veskaro --drive 'C=$work'; echo \"VK-EXIT-\$?\"; sleep 60"
  wait_for "start at 80x$1" " Löschen  Suchen  Statusbericht  Setup  Info  Hilfe"
}

# --- 80x25: the whole round -----------------------------------------------------------------
start 25

# A search run on C: with the default rules lists both files and deletes nothing.
keys s
wait_for "search pull-down" " Suchen auf Laufwerk A:"
keys c
wait_for "search list" "OLD     .BAK"
wait_for "search list" "X       .TMP"
keys Enter
wait_gone "search list closed" "OLD     .BAK"
check "the search deleted nothing" test -f "$work/DATA/OLD.BAK" -a -f "$work/DATA/SUB/X.TMP"

keys Escape b
wait_for "status report after the search" "Gefundene löschbare Dateien : 2"
keys Enter

# The setup dialog: rule 1 set to "Nie", rule 3 given EXE, which the question discards; the
# dialog stays open and a second Ok closes it.
keys u k
wait_for "setup dialog" " Setup - Konfiguration "
check "the dialog's title on row 2 at 25 rows" grep -q "Setup - Konfiguration" <<<"$(row 2)"
keys M-n M-3 M-3 e x e Enter
wait_for "executable question" "Gewählte Extension [EXE] in Feld 3"
keys j
wait_for "dialog still open" "Typ 3:         .    │"
check "rule 1 shows Nie" grep -q "Typ 1: \*       .BAK │  ( ) Immer  (•) Nie" <<<"$(screen)"
keys Enter
wait_gone "dialog closed" " Setup - Konfiguration "

# "Setup sichern" from the Setup pull-down, which is open again on "Konfiguration".
keys s
wait_for "saved notice" "Setupdatei gesichert nach:"
wait_for "saved notice" 'C:\PROG\VESKARO.CFG'
sleep 1.2
# scan mode 0; confirmations 0,1,…; masks "*","*", then rule 3's empty mask that still holds
# the "*" it had; extensions BAK, TMP, then rule 3's empty one that still holds EXE.
expected="$work/expected.cfg"
{
  printf '\x00\x00\x01\x01\x01\x01\x01\x01\x01\x01'
  printf '\x01*\x00\x00\x00\x00\x00\x00\x00'
  printf '\x01*\x00\x00\x00\x00\x00\x00\x00'
  printf '\x00*\x00\x00\x00\x00\x00\x00\x00'
  for _ in 4 5 6 7 8 9; do printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00'; done
  printf '\x03BAK\x03TMP\x00EXE'
  for _ in 4 5 6 7 8 9; do printf '\x00\x00\x00\x00'; done
} >"$expected"
check "the setup file holds the settings entered, byte for byte" \
  cmp "$expected" "$work/PROG/VESKARO.CFG"

# Rule 1 back to "Immer" in the dialog, then "Setup laden" brings "Nie" back.
keys k
wait_for "setup dialog again" "Setupdatei: wurde geladen"
keys M-i Enter
wait_gone "dialog closed again" " Setup - Konfiguration "
keys l
wait_for "loaded notice" "Setupdatei wurde geladen"
sleep 1.2
keys k
wait_for "setup dialog after loading" " Setup - Konfiguration "
check "the loaded rule 1 says Nie" grep -q "Typ 1: \*       .BAK │  ( ) Immer  (•) Nie" <<<"$(screen)"
keys Escape
wait_gone "dialog left" " Setup - Konfiguration "

# A delete run on C:: OLD.BAK goes without a question, X.TMP is asked for and kept.
keys Escape l c
wait_for "pre-run warning" "auf Laufwerk C:"
keys Enter
wait_for "question for X.TMP" 'Datei : C:\DATA\SUB\X.TMP'
keys n
wait_for "delete report" " Löschreport "
keys Enter
wait_gone "delete report closed" " Löschreport "
check "OLD.BAK was deleted" test ! -e "$work/DATA/OLD.BAK"
check "X.TMP was kept" test -f "$work/DATA/SUB/X.TMP"
check "KEEP.TXT was kept" test -f "$work/DATA/KEEP.TXT"

keys Escape b
wait_for "status report after the run" "Davon wurden gelöscht       : 1"
keys Enter
sleep 0.3

# Esc on the bar ends the program.
keys Escape
wait_for "exit" "VK-EXIT-0"
check "the exit text stays" grep -q "VESKARO  Ver 3.80/C1-1193" <<<"$(screen)"
tmuxc kill-session -t "$session" 2>/dev/null

# --- 80x28: the program's font gives 28 rows --------------------------------------------------
start 28
wait_for "help line on row 28" " Auswahl des Laufwerkes, auf dem gelöscht werden soll"
check "the help line is the last row" grep -q "Auswahl des Laufwerkes" <<<"$(row 28)"
keys M-u k
wait_for "setup dialog at 28 rows" " Setup - Konfiguration "
check "the dialog's title on row 4 at 28 rows" grep -q "Setup - Konfiguration" <<<"$(row 4)"
check "its buttons on row 23" grep -q "Ok .*Abbruch .*Hilfe" <<<"$(row 23)"
check "its bottom frame on row 25" grep -q "└───" <<<"$(row 25)"
keys Escape
wait_gone "dialog left at 28 rows" " Setup - Konfiguration "
keys Escape Escape
wait_for "exit at 28 rows" "VK-EXIT-0"

finish
