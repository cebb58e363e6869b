#!/usr/bin/env bash
# Writes a setup file (VESKARO.CFG, 127 bytes) to standard output for scripts that run the
# program unattended: rule 1 *.BAK with confirmation CONFIRM (0 deletes without asking, 1 asks),
# rule 2 *.TMP asking, scan mode 1.
# Usage: tools/setup-file.sh CONFIRM >VESKARO.CFG
set -euo pipefail
confirm="${1:?usage: setup-file.sh CONFIRM}"
printf '\x01'
printf "\\x0${confirm}\\x01"
printf '\x01%.0s' 3 4 5 6 7 8 9
printf '\x01*\x00\x00\x00\x00\x00\x00\x00'
printf '\x01*\x00\x00\x00\x00\x00\x00\x00'
for _ in 3 4 5 6 7 8 9; do printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00'; done
printf '\x03BAK\x03TMP'
for _ in 3 4 5 6 7 8 9; do printf '\x00\x00\x00\x00'; done
