#!/usr/bin/env bash
# The program's own glyphs in a real terminal (tmux): at 80x28 " Info " → "Programminfo" shows
# the logo as pictures — Braille patterns and block elements — where the loaded logo font draws
# its pieces, not as the code page's characters of those codes; afterwards the menu bar is
# whole and no picture character is left. Without a UTF-8 locale the code page's characters
# stay; at 80x25 the text window opens and shows none.
# Usage: logo.sh BUILD_DIR
set -uo pipefail
export LC_ALL=C.UTF-8  # grep reads the captured screens as UTF-8

build="${1:?usage: logo.sh BUILD_DIR}"
[[ -x "$build/veskaro" && -f "$build/VESKARO.DRV" ]] || {
  echo "logo: veskaro or VESKARO.DRV is missing in $build" >&2
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin logo "logo: "
mkdir -p "$work/drive"
menu_bar=" Löschen  Suchen  Statusbericht  Setup  Info  Hilfe                       !Quit"
# Braille patterns, block elements and sextants: the look-alikes of changed glyphs.
pictures='[\x{2580}-\x{259F}\x{2800}-\x{28FF}\x{1FB00}-\x{1FB3B}]'
braille='[\x{2800}-\x{28FF}]'

session=""
# start NAME ROWS LOCALE: the program in a new session of 80 x ROWS, its menu bar shown.
start() {
  session="logo-$1"
  tmuxc new-session -d -s "$session" -x 80 -y "$2" \
    "LC_ALL=$3 '$build/veskaro' --drive 'C=$work/drive'; sleep 60"
  wait_pane "$session" "$menu_bar" || fail "$1: the menu bar never showed"
}
# open_info NAME TEXT: " Info " → "Programminfo"; waits for TEXT of the window.
open_info() {
  tmuxc send-keys -t "$session" M-i
  sleep 0.3
  tmuxc send-keys -t "$session" Enter
  wait_pane "$session" "$2" || fail "$1: the information window never showed"
}
# close_info NAME: Esc ends the window; the menu bar is whole on row 1 and no Braille is left.
close_info() {
  tmuxc send-keys -t "$session" Escape
  wait_pane "$session" "$menu_bar" || fail "$1: the menu bar did not come back"
  [[ "$(screen | sed -n 1p)" == "$menu_bar" ]] || fail "$1: row 1 is not the whole menu bar"
  ! screen | grep -qP "$braille" || fail "$1: picture characters are left on the screen"
}
# The logo's rows: the second to fifth rows inside the graphic window's frame, trimmed.
logo_rows() {
  screen | awk '/┌/ { top = NR } top && NR >= top + 2 && NR <= top + 5' |
    sed 's/^[^│]*│ *//; s/ *│[^│]*$//'
}

# --- 80x28: the logo as pictures --------------------------------------------------------------
start utf8 28 C.UTF-8
open_info utf8 "VESKARO  Ver 3.80/C1-1193"
rows="$(logo_rows)"
[[ "$(wc -l <<<"$rows")" == 4 ]] || fail "utf8: not four logo rows: $rows"
if grep -vqP "^($pictures| )+\$" <<<"$rows"; then
  fail "utf8: the logo has other characters than pictures:"
  echo "$rows" >&2
fi
grep -qP "$braille" <<<"$rows" || fail "utf8: the logo has no Braille patterns: $rows"
close_info utf8
tmuxc kill-session -t "$session"

# --- 80x28 without a UTF-8 locale: the code page's characters --------------------------------
start c-locale 28 C
open_info c-locale "VESKARO  Ver 3.80/C1-1193"
rows="$(screen)"
# The logo's first piece has the first code it may use, 0x7B, shown as the code page's "{".
[[ "$(logo_rows)" == *"{"* ]] || fail "c-locale: the logo is not shown in the code page's characters"
! grep -qP "$braille" <<<"$rows" || fail "c-locale: picture characters without a UTF-8 locale"
close_info c-locale
tmuxc kill-session -t "$session"

# --- 80x25: the text window, nothing drawn with pictures --------------------------------------
start rows25 25 C.UTF-8
open_info rows25 "Version  : Ver 3.80/C1-1193"
[[ "$(screen)" == *" Programminfo "* ]] || fail "rows25: not the text window"
! screen | grep -qP "$braille" || fail "rows25: picture characters in the text window"
close_info rows25
tmuxc kill-session -t "$session"

finish "the logo as pictures at 80x28, the code page without UTF-8, none at 80x25"
