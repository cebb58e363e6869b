#!/usr/bin/env bash
# The start of the program from the Linux command line, without a terminal: --help, --version,
# bad options, options among the DOS parameters, a drive root that is a symbolic link, and the
# choice between an unattended run on the batch console and the refusal of an interactive one.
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

run -h
check "-h is --help" grep -q -- "--drive X=DIR" "$work/out"
run C: AUTO -V
check "-V is --version, also behind the DOS parameters" test "$out" = "VESKARO  Ver 3.80/C1-1193"

run -x
check "-x is an unknown option: exit 2" test "$code" -eq 2
check "named in one line" test "$err" = "veskaro: unknown option '-x' (see veskaro --help)"
run -- -x
check "-- -x passes -x on as a DOS parameter (no drive: an interactive start)" test "$code" -eq 1

# A --drive behind the drive parameter still maps the drive the run is on: it finds the one
# backup there (and, asking without a terminal, keeps it).
echo old >"$work/c/ONE.BAK"
for line in "C: --drive C=$work/c AUTO" "--drive C=$work/c C: AUTO" "c: auto --drive=C=$work/c"; do
  # shellcheck disable=SC2086
  run $line
  check "'$line' exits 0" test "$code" -eq 0
  check "'$line' runs on the mapped directory" grep -q "Gefundene löschbare Dateien : 1 " "$work/out"
done
check "the asked-for backup stays" test -f "$work/c/ONE.BAK"

ln -s "$work/c" "$work/link"
run --drive "C=$work/link" C: AUTO
check "a drive root that is a symbolic link exits 2" test "$code" -eq 2
check "naming the directory it points to" \
  grep -qF "give the directory it points to: $(realpath "$work/c") (see" "$work/err"

finish
