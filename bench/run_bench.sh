#!/usr/bin/env bash
# Times veskaro's unattended clean-up run against find on the same generated tree, in one run:
#   (a) a delete run with one "&Nie" rule *.BAK on a fresh copy of the tree, against
#       find DIR -iname '*.bak' -delete on another fresh copy;
#   (b) a run that finds nothing (the tree without its backups), against find DIR -iname '*.bak'.
# Prints both ratios and the peak memory of the program. Not part of the tests.
# Usage: run_bench.sh BUILD_DIR [WORK_DIR] [--dirs N] [--files N]
set -euo pipefail

build="${1:?usage: run_bench.sh BUILD_DIR [WORK_DIR] [generator options]}"
shift
work="${1:-}"
[[ -n "$work" && "$work" != --* ]] && shift || work=""
[[ -x "$build/veskaro" ]] || { echo "run_bench: $build/veskaro is missing" >&2; exit 1; }
here="$(cd "$(dirname "$0")" && pwd)"
own_work=no
if [[ -z "$work" ]]; then
  work="$(mktemp -d)"
  own_work=yes
fi
cleanup() { [[ "$own_work" == yes ]] && rm -rf "$work"; }
trap cleanup EXIT

# The program with its setup file beside it: scan mode 1 (every directory, as find walks them)
# and one rule *.BAK that deletes without asking.
mkdir -p "$work/bin"
cp "$build/veskaro" "$work/bin/veskaro"
{
  printf '\x01\x00'
  printf '\x01%.0s' 2 3 4 5 6 7 8 9
  printf '\x01*\x00\x00\x00\x00\x00\x00\x00'
  for _ in 2 3 4 5 6 7 8 9; do printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00'; done
  printf '\x03BAK'
  for _ in 2 3 4 5 6 7 8 9; do printf '\x00\x00\x00\x00'; done
} > "$work/bin/VESKARO.CFG"

if [[ ! -d "$work/template" ]]; then
  python3 "$here/make_tree.py" "$work/template" "$@"
fi
rm -rf "$work/a" "$work/b"
cp -a "$work/template" "$work/a"
cp -a "$work/template" "$work/b"
sync

# Wall seconds, CPU seconds (user + system) and the peak resident memory in kB (GNU time).
measure() {
  local out="$1"
  shift
  /usr/bin/time -f '%e %U %S %M' -o "$out" "$@" < /dev/null > /dev/null 2>&1
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$out" > "$out.sum"
  mv "$out.sum" "$out"
}
run_veskaro() { measure "$1" "$work/bin/veskaro" --drive "C=$2" C: AUTO; }
count_baks() { find "$1" -iname '*.bak' | wc -l; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.01; printf "%.2f", a / b }'; }

echo "tree: $(find "$work/template" -type d | wc -l) directories, $(find "$work/template" -type f | wc -l) files, $(count_baks "$work/template") *.bak"

# Warm the page cache for both copies alike.
find "$work/a" "$work/b" > /dev/null

run_veskaro "$work/t_vk_delete" "$work/a"
measure "$work/t_find_delete" find "$work/b" -iname '*.bak' -delete
left_a=$(count_baks "$work/a")
left_b=$(count_baks "$work/b")
read -r vk_delete vk_delete_cpu vk_delete_kb < "$work/t_vk_delete"
read -r find_delete find_delete_cpu _ < "$work/t_find_delete"

run_veskaro "$work/t_vk_search" "$work/a"
measure "$work/t_find_search" find "$work/b" -iname '*.bak'
read -r vk_search vk_search_cpu vk_search_kb < "$work/t_vk_search"
read -r find_search find_search_cpu _ < "$work/t_find_search"

echo "(a) delete run: veskaro ${vk_delete}s, find -delete ${find_delete}s: ratio $(ratio "$vk_delete" "$find_delete") (CPU ${vk_delete_cpu}s / ${find_delete_cpu}s: $(ratio "$vk_delete_cpu" "$find_delete_cpu")); *.bak left: veskaro $left_a, find $left_b"
echo "(b) no match:   veskaro ${vk_search}s, find ${find_search}s: ratio $(ratio "$vk_search" "$find_search") (CPU ${vk_search_cpu}s / ${find_search_cpu}s: $(ratio "$vk_search_cpu" "$find_search_cpu"))"
peak=$((vk_delete_kb > vk_search_kb ? vk_delete_kb : vk_search_kb))
echo "peak memory of veskaro: $((peak / 1024)) MB"
