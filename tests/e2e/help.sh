#!/usr/bin/env bash
# The help system in a real terminal (tmux): F1 on a menu item, a cross reference and Alt F1,
# the index, " Hilfe " on the bar, a marked block exported to a file (compared byte for byte)
# and to the printer port, the export prompt's refusals and its F1 box, F1 in the setup dialog,
# and the boxes for a missing and a damaged VESKARO.HLP beside the program; at 80x28 the window
# reaches row 25.
# Usage: help.sh BUILD_DIR
set -uo pipefail

build="${1:?usage: help.sh BUILD_DIR}"
for file in veskaro VESKARO.DRV VESKARO.HLP; do
  [[ -e "$build/$file" ]] || {
    echo "help: $file is missing in $build" >&2
    exit 1
  }
done

source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin help "FAILED: "

# The program runs from a copy in the tree of drive C:, with its help file beside it.
mkdir -p "$work/PROG"
cp "$build/veskaro" "$build/VESKARO.DRV" "$build/VESKARO.HLP" "$work/PROG/"

session=""
start() {  # start ROWS
  session="help-$1"
  tmuxc new-session -d -s "$session" -x 80 -y "$1" \
    "cd '$work' && PROG/veskaro --drive 'C=$work' --lpt1 '$work/lpt1.out'; echo \"VK-EXIT-\$?\"; sleep 60"
  wait_for "start at 80x$1" " Löschen  Suchen  Statusbericht  Setup  Info  Hilfe"
}
# The two lines "Das Hauptmenü" and an empty one, exported: CR LF after each, one more after.
expected="$work/expected.txt"
printf 'Das Hauptmen\x81\r\n\r\n\r\n' >"$expected"

# --- 80x25 ------------------------------------------------------------------------------------
start 25

# F1 on " Löschen ": its topic, with the Index button, the name and the key line.
keys F1
wait_for "topic of Löschen" "╔═[Index]═════════════════════ Menü Löschen ═════"
check "the key line" grep -q "╚════ <F1>Index  <Alt F1>letzte Seite  <F4>Export  <F7/F8>markieren ═════╝" <<<"$(row 22)"
# The first cross reference, Alt F1 back, F1 the index, Esc on it closes.
keys Tab Enter
wait_for "a cross reference followed" " Der Setup-Dialog "
keys M-F1
wait_for "Alt F1 back" " Menü Löschen "
keys F1
wait_for "the index" "╔═[■]════════════════════════════ Hilfe ══════"
keys Escape
wait_gone "help closed" "Erste Schritte mit VESKARO"

# " Hilfe " on the bar: the index; the second entry; a block of two lines exported to a file.
keys h
wait_for "the index from the bar" "  Bedienung mit Tastatur und Maus"
keys Down Enter
wait_for "the second entry" " Bedienung mit Tastatur und Maus "
keys F7 Down Down F8 F4
wait_for "the export prompt" "Bitte Dateiname oder PRN/LPTx als Ziel angeben!"
check "the prompt offers HANDBUCH.TXT in the current directory" \
  grep -q 'Dateiname: C:\\HANDBUCH.TXT' <<<"$(screen)"
keys C-y
type_text 'C:\EXPORT.TXT'
keys Enter
wait_gone "the prompt closed" "Bitte Dateiname"
check "the file holds the block, byte for byte" cmp "$expected" "$work/EXPORT.TXT"

# The same block to the printer port (the cursor stands below it).
keys Up Up F7 Down Down F8 F4
wait_for "the prompt again" 'Dateiname: C:\EXPORT.TXT'
keys C-y
type_text PRN
keys Enter
wait_gone "the prompt closed again" "Bitte Dateiname"
sleep 0.5
check "the printer got the block, byte for byte" cmp "$expected" "$work/lpt1.out"

# The prompt's refusals and its F1 box; Esc cancels and writes nothing.
keys F7 Down F8 F4
wait_for "the prompt for the refusals" "Bitte Dateiname"
keys C-y
type_text 'A*.TXT'
keys Enter
wait_for "an invalid name" "Dateiname ist inkorrekt!"
keys Enter
keys C-y
type_text 'C:\NOSUCH\X.TXT'
keys Enter
wait_for "a missing directory" "Pfad existiert nicht,"
check "its second line" grep -q "oder enthält ungültige Zeichen!" <<<"$(screen)"
keys Enter F1
wait_for "the prompt's help" "Sie werden gebeten auf «Dateiname:» zu antworten."
keys Enter Escape
wait_gone "the prompt cancelled" "Bitte Dateiname"
check "nothing more was written" cmp "$expected" "$work/EXPORT.TXT"
keys Escape
wait_for "back on the index" "  Bedienung mit Tastatur und Maus"
keys Escape
wait_gone "help closed again" "Bedienung mit Tastatur und Maus"

# F1 in the setup dialog.
keys M-u k
wait_for "setup dialog" " Setup - Konfiguration "
keys F1
wait_for "the setup dialog's topic" " Der Setup-Dialog "
keys Escape
wait_gone "its help closed" " Der Setup-Dialog "
keys Escape Escape

# Without the help file, and with a damaged one.
rm "$work/PROG/VESKARO.HLP"
keys F1
wait_for "no help file" 'Hilfedatei «C:\PROG\VESKARO.HLP» konnte auf aktuellem'
check "the current directory" grep -q 'Verzeichnis «C:» nicht gefunden werden!' <<<"$(screen)"
keys Enter
printf 'OPH1 und dann nichts' >"$work/PROG/VESKARO.HLP"
keys F1
wait_for "a damaged help file" "Zu wenig Speicher, um Hilfesystem darzustellen!"
keys Enter
cp "$build/VESKARO.HLP" "$work/PROG/"

keys Escape
wait_for "exit" "VK-EXIT-0"
tmuxc kill-session -t "$session" 2>/dev/null

# --- 80x28 ------------------------------------------------------------------------------------
start 28
keys F1
wait_for "help at 28 rows" " Menü Löschen "
check "the bottom frame on row 25" grep -q "╚════ <F1>Index" <<<"$(row 25)"
check "the help line stays on row 28" grep -q "Auswahl des Laufwerkes" <<<"$(row 28)"
keys Escape Escape
wait_for "exit at 28 rows" "VK-EXIT-0"

finish
