#!/usr/bin/env bash
# The start of the program from the Linux command line, without a terminal: --help, --version,
# bad options, and the choice between an unattended run on the batch console and the refusal of
# an interactive one.
set -u
build="$1"
program="$build/veskaro"
source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin startup "FAILED: "
exec 2>&1  # this script reports its failures on stdout

run() {  # run ARGS...: sets code, out, err; no terminal
  "$program" "$@" </dev/null >"$work/out" 2>"$work/err"
  code=$?
  out="$(cat "$work/out")"
  err="$(cat "$work/err")"
}

run --version
check "--version exits 0" test "$code" -eq 0
check "--version text" test "$out" = "VESKARO  Ver 3.80/C1-1193"

run --help
check "--help exits 0" test "$code" -eq 0
check "--help shows the options" grep -q -- "--drive X=DIR" "$work/out"

run --bogus
check "a bad option exits 2" test "$code" -eq 2
check "a bad option says so in one line" test "$(wc -l <"$work/err")" -eq 1

run --drive "C=$work/missing" C: AUTO
check "a missing drive directory exits 2" test "$code" -eq 2

mkdir -p "$work/c"
run --drive "C=$work/c"
check "an interactive start without terminal exits 1" test "$code" -eq 1
check "and says why in one line" test "$(wc -l <"$work/err")" -eq 1

run --drive "C=$work/c" c: auto
check "an unattended start without terminal exits 0" test "$code" -eq 0
check "and prints the final screen" grep -q "VESKARO  Ver 3.80/C1-1193" "$work/out"

finish
