#!/usr/bin/env bash
# Makes a fresh demo drive for `make run`: a small tree with backup and temporary files to find
# and delete, long and mixed-case host names, a hidden and a read-only file, and a directory with
# an extension for the scan mode. Everything in DIR is replaced.
set -euo pipefail
dir=${1:?usage: demo-tree.sh DIR}
case "$dir" in
  "" | / | . | ..) echo "demo-tree.sh: refusing to use '$dir'" >&2; exit 2 ;;
esac

if [ -e "$dir" ]; then
  chmod -R u+w "$dir"
  rm -rf -- "$dir"
fi
mkdir -p "$dir"
cd "$dir"

file() {  # file PATH DATE TEXT...
  local path=$1 date=$2
  shift 2
  mkdir -p "$(dirname "$path")"
  printf '%b\r\n' "$@" >"$path"
  touch -d "$date" "$path"
}

# Texts in code page 437, as on a DOS disk: \x81 is ü, \x84 ä, \x94 ö, \xE1 ß.
file LIESMICH.TXT "1993-11-02 09:30" \
  "Ein Demo-Laufwerk f\x81r VESKARO." \
  "" \
  "Hier liegen Sicherungskopien (*.BAK) und tempor\x84re Dateien (*.TMP) in" \
  "mehreren Verzeichnissen. L\x94schen Sie sie \x81ber das Men\x81 \"L\x94schen\"," \
  "suchen Sie sie \x81ber \"Suchen\", sehen Sie sie mit \"Zeige\" an." \
  "" \
  "make run legt dieses Laufwerk bei jedem Start neu an."

file BRIEFE/ANTRAG.TXT "1993-10-14 16:05" "Sehr geehrte Damen und Herren," "" \
  "hiermit beantrage ich ..."
file BRIEFE/ANTRAG.BAK "1993-10-13 11:20" "Sehr geehrte Damen und Herren," "" "hiermit ..."
file BRIEFE/ALT/KUNDE.TXT "1992-05-04 08:00" "Kunde: Muster" "Ort: Musterstadt"
file BRIEFE/ALT/KUNDE.BAK "1992-05-03 17:45" "Kunde: Muster"
file "PROJEKTE/Quarterly Report.docx.bak" "1993-09-30 18:12" "Q3 numbers, an older copy"
file PROJEKTE/notes.backup "1993-08-01 10:00" "kept: *.BAK does not mean .backup"
file PROJEKTE/page.tmpl "1993-08-02 10:00" "kept: *.TMP does not mean .tmpl"
file PROJEKTE/MixedCase.Tmp "1993-11-20 12:00" "a temporary file with a mixed-case name"
file PROJEKTE/src/main.c "1993-11-21 14:30" "int main(void) {" "  return 0;" "}"
file PROJEKTE/src/main.c.bak "1993-11-21 14:00" "int main(void) {" "}"
file TEMP/~WRD0001.TMP "1993-11-22 09:01" "scratch"
file TEMP/SETUP.TMP "1993-11-22 09:02" "scratch"
file TEMP/.versteckt.tmp "1993-11-22 09:03" "a hidden temporary file"
file DATEN/PREISE.TXT "1993-07-01 07:00" "Preise 1993"
file DATEN/PREISE.BAK "1993-06-30 07:00" "Preise 1993 (alt)"
chmod a-w DATEN/PREISE.BAK  # read-only: deleted all the same
file ARCHIV.OLD/ALT.BAK "1991-01-15 12:00" "only found when the scan mode includes extensions"
mkdir -p LEER

# A binary file for the hex display.
mkdir -p BILDER
for round in 1 2 3 4 5 6 7 8; do
  for code in $(seq 0 255); do printf "\\x$(printf %02x "$code")"; done
done >BILDER/LOGO.BAK
touch -d "1993-04-01 12:00" BILDER/LOGO.BAK
echo "demo drive: $PWD"
