#!/usr/bin/env bash
# Times the file viewer on a 1 GB text file of 80-byte CR LF lines, in one run, through
# build/view on the headless console:
#   (a) Ctrl PgDn (the end of the file, with the top line's number read off the go-to prompt)
#       against wc -l on the same file;
#   (b) a search, case ignored, for a string that is not in the file, against
#       LC_ALL=C grep -c -i -F on the same file.
# Each time is the best of three runs on a warm page cache. Prints both ratios and the viewer's
# peak memory for the big file and for a file of one line. Not part of the tests.
# Usage: view_bench.sh BUILD_DIR [WORK_DIR] [--bytes N]
set -euo pipefail

build="${1:?usage: view_bench.sh BUILD_DIR [WORK_DIR] [--bytes N]}"
shift
work="${1:-}"
[[ -n "$work" && "$work" != --* ]] && shift || work=""
[[ -x "$build/view" ]] || { echo "view_bench: $build/view is missing" >&2; exit 1; }
here="$(cd "$(dirname "$0")" && pwd)"
own_work=no
if [[ -z "$work" ]]; then
  work="$(mktemp -d)"
  own_work=yes
fi
cleanup() { [[ "$own_work" == yes ]] && rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/drive"
big="$work/drive/BIG.TXT"
[[ -f "$big" ]] || python3 "$here/make_text.py" "$big" "$@"
printf '0000000001 eine Zeile\r\n' > "$work/drive/SMALL.TXT"
lines=$(wc -l < "$big")
cat "$big" > /dev/null  # warm the page cache

# The best wall time of three runs (seconds) and the peak resident memory (kB) of the last;
# the command's output of the last run goes to $work/out.
best() {
  local best_s="" kb=""
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" > "$work/out" 2> /dev/null || true
    read -r s kb < <(tail -n 1 "$work/time")  # after a line for a non-zero exit status
    if [[ -z "$best_s" ]] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then
      best_s=$s
    fi
  done
  echo "$best_s $kb"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.01; printf "%.2f", a / b }'; }
# The viewer with a window of 19 text rows (rows 2..22), so the top line after Ctrl PgDn is
# the last one less 18.
viewer=("$build/view" --drive "C=$work/drive" --window 1,2,80,22 --keys)

echo "file: $(stat -c %s "$big") bytes, $lines lines"

read -r wc_s _ <<< "$(best wc -l "$big")"
read -r end_s end_kb <<< "$(best "${viewer[@]}" kCtrlPgDn,kCtrlJ,=L 'C:\BIG.TXT')"
expected_top=$((lines - 18))
if grep -q "Zeilennummer: $expected_top " "$work/out" && grep -q "$(printf '%010d' "$lines") " "$work/out"; then
  end_check="top line $expected_top, last line $lines at the bottom: right"
else
  end_check="WRONG (expected top line $expected_top):"$'\n'"$(cat "$work/out")"
fi

read -r grep_s _ <<< "$(LC_ALL=C best grep -c -i -F KEINESWEGS "$big")"
read -r search_s search_kb <<< "$(best "${viewer[@]}" =S,=keineswegs,kEnter 'C:\BIG.TXT')"
if grep -q "Suchstring nicht gefunden" "$work/out"; then
  search_check="not found: right"
else
  search_check="WRONG:"$'\n'"$(cat "$work/out")"
fi

read -r _ small_kb <<< "$(best "${viewer[@]}" kCtrlPgDn,kCtrlJ,=L 'C:\SMALL.TXT')"

echo "(a) Ctrl PgDn: view ${end_s}s, wc -l ${wc_s}s: ratio $(ratio "$end_s" "$wc_s") (goal <= 2); $end_check"
echo "(b) search:    view ${search_s}s, grep -c -i -F ${grep_s}s: ratio $(ratio "$search_s" "$grep_s") (goal <= 3); $search_check"
echo "peak memory of view: $end_kb kB (Ctrl PgDn), $search_kb kB (search) on the big file, $small_kb kB on a one-line file"
