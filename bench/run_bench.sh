#!/usr/bin/env bash
# Times veskaro's unattended clean-up run (one "&Nie" rule *.BAK, scan mode 1) against GNU find
# and, when installed, bfs, on the same generated tree:
#   delete:   a delete run, against TOOL DIR -iname '*.bak' -delete;
#   no match: the same run on the tree the delete run left (no backups in it), against
#             TOOL DIR -iname '*.bak'.
# Every tool runs once per round, in an order that turns from round to round; after each delete
# run the backups are put back from the template. Prints the medians of the rounds (wall and CPU
# time), the ratios against find and bfs, veskaro's peak memory and, when strace is installed,
# the system calls per directory of a run without matches. Not part of the tests.
#
# Usage: run_bench.sh BUILD_DIR [WORK_DIR] [--big] [--runs N] [--cold] [--cores LIST] [--jobs N]
#                     [generator options]
#   WORK_DIR      where the trees are generated and kept (default: bench/out beside this script)
#   --big         the tree of 200,000 directories and 2,000,000 files instead of 20,000 and 200,000
#   --runs N      rounds (default 5)
#   --cold        the page cache, dentries and inodes dropped before every run of every tool
#                 (root only: echo 3 > /proc/sys/vm/drop_caches), so each directory waits for the
#                 disk; without it every run finds the tree in the cache
#   --cores LIST  every tool runs on these cores alone (taskset -c LIST: "0-3", "0,1")
#   --jobs N      veskaro reads directories with N threads (veskaro --jobs N); without it, its
#                 default (one per core, at most 8)
set -euo pipefail

usage="usage: run_bench.sh BUILD_DIR [WORK_DIR] [--big] [--runs N] [--cold] [--cores LIST] [--jobs N] [generator options]"
build="${1:?$usage}"
shift
here="$(cd "$(dirname "$0")" && pwd)"
work="$here/out"
if [[ $# -gt 0 && "$1" != --* ]]; then
  work="$1"
  shift
fi
size=small
runs=5
cold=0
cores=""
jobs=""
generator=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --big) size=big ;;
    --runs) runs="$2"; shift ;;
    --cold) cold=1 ;;
    --cores) cores="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    *) generator+=("$1") ;;
  esac
  shift
done
[[ "$size" == big ]] && generator=(--dirs 200000 --files 2000000 "${generator[@]}")
[[ -x "$build/veskaro" ]] || { echo "run_bench: $build/veskaro is missing" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "run_bench: /usr/bin/time is missing (make bench installs it)" >&2; exit 1; }
if [[ "$cold" == 1 && ! -w /proc/sys/vm/drop_caches ]]; then
  echo "run_bench: --cold needs root (it writes /proc/sys/vm/drop_caches)" >&2
  exit 1
fi
# veskaro's options of every run: --jobs N when given (veskaro itself says when N will not do;
# the timed runs would only fail without a word).
vk_options=()
if [[ -n "$jobs" ]]; then
  vk_options=(--jobs "$jobs")
  "$build/veskaro" "${vk_options[@]}" --version > /dev/null || exit 1
fi
pin=()
if [[ -n "$cores" ]]; then
  command -v taskset > /dev/null || { echo "run_bench: --cores needs taskset (util-linux)" >&2; exit 1; }
  pin=(taskset -c "$cores")
fi

tools=(veskaro find)
command -v bfs > /dev/null && tools+=(bfs)
tree="$work/$size"
mkdir -p "$tree/bin"
# The delete runs write their journals into a home of the benchmark's own, so that they never
# push the last runs of the user's out.
export HOME="$work/home" XDG_STATE_HOME="$work/home/state" XDG_DATA_HOME="$work/home/data"
unset XDG_CONFIG_HOME
mkdir -p "$HOME"

# The program with its own files and a setup file beside it (so that its folder is the program
# directory): scan mode 1 (every directory, as find walks them) and one rule *.BAK that deletes
# without asking.
cp "$build/veskaro" "$build/VESKARO.DRV" "$build/VESKARO.HLP" "$tree/bin/"
{
  printf '\x01\x00'
  printf '\x01%.0s' 2 3 4 5 6 7 8 9
  printf '\x01*\x00\x00\x00\x00\x00\x00\x00'
  for _ in 2 3 4 5 6 7 8 9; do printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00'; done
  printf '\x03BAK'
  for _ in 2 3 4 5 6 7 8 9; do printf '\x00\x00\x00\x00'; done
} > "$tree/bin/VESKARO.CFG"

# The template is generated once and kept; the working copy is made from it once, and every
# delete run only takes backups from it, which are put back afterwards.
if [[ ! -f "$tree/template.done" ]]; then
  rm -rf "$tree/template" "$tree/work"
  python3 "$here/make_tree.py" "$tree/template" "${generator[@]}"
  touch "$tree/template.done"
fi
if [[ ! -f "$tree/baks.list" ]]; then
  (cd "$tree/template" && find . -iname '*.bak' -printf '%P\n') > "$tree/baks.list"
fi
if [[ ! -d "$tree/work" ]]; then
  cp -a "$tree/template" "$tree/work.part"
  mv "$tree/work.part" "$tree/work"
fi
dir="$tree/work"
# The copies are written out before anything is timed, so that no tool's unlinks wait for them.
restore() {
  python3 "$here/restore_baks.py" "$tree/template" "$dir" "$tree/baks.list" > /dev/null
  sync
}
restore

directories=$(find "$dir" -type d | wc -l)
files=$(find "$dir" -type f | wc -l)
baks=$(wc -l < "$tree/baks.list")
echo "tree: $directories directories, $files files, $baks *.bak ($dir)"

# Wall seconds, CPU seconds (user + system) and the peak resident memory in kB (GNU time); with
# --cold after the caches were dropped, with --cores on those cores.
measure() {
  local out="$1"
  shift
  if [[ "$cold" == 1 ]]; then
    sync
    echo 3 > /proc/sys/vm/drop_caches
  fi
  /usr/bin/time -f '%e %U %S %M' -o "$out" "${pin[@]}" "$@" < /dev/null > /dev/null 2>&1
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$out" > "$out.sum"
  mv "$out.sum" "$out"
}
run_tool() {  # run_tool TOOL CASE
  case "$1" in
    veskaro) echo "$tree/bin/veskaro" "${vk_options[@]}" --drive "C=$dir" C: AUTO ;;
    *) if [[ "$2" == delete ]]; then echo "$1" "$dir" -iname '*.bak' -delete; else echo "$1" "$dir" -iname '*.bak'; fi ;;
  esac
}
count_baks() { find "$dir" -iname '*.bak' | wc -l; }

samples="$tree/samples"
rm -rf "$samples"
mkdir -p "$samples"
find "$dir" > /dev/null  # a warm page cache for every tool alike
for ((round = 0; round < runs; ++round)); do
  for ((k = 0; k < ${#tools[@]}; ++k)); do
    tool="${tools[$(((round + k) % ${#tools[@]}))]}"
    restore
    # shellcheck disable=SC2046
    measure "$samples/$tool.delete.$round" $(run_tool "$tool" delete)
    left=$(count_baks)
    [[ "$left" == 0 ]] || echo "run_bench: $tool left $left *.bak behind" >&2
    # shellcheck disable=SC2046
    measure "$samples/$tool.nomatch.$round" $(run_tool "$tool" nomatch)
  done
done

# column 1 wall, 2 CPU, 3 peak kB: the median over the rounds
median() { cat "$samples/$1.$2".* | awk -v c="$3" '{ print $c }' | sort -g | awk '{ v[NR] = $1 } END { printf "%s", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak() { cat "$samples/$1.$2".* | awk 'BEGIN { m = 0 } { if ($3 > m) m = $3 } END { printf "%d", m / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.01; printf "%.2f", a / b }'; }

# System calls per directory of a run without matches, each tool once under strace.
calls=()
if command -v strace > /dev/null; then
  restore
  find "$dir" -iname '*.bak' -delete
  for tool in "${tools[@]}"; do
    # shellcheck disable=SC2046
    strace -c -f -o "$samples/$tool.strace" $(run_tool "$tool" nomatch) < /dev/null > /dev/null 2>&1
    total=$(awk '$NF == "total" { print $(NF - 2) }' "$samples/$tool.strace")
    calls+=("$tool $(awk -v a="$total" -v d="$directories" 'BEGIN { printf "%.1f", a / d }')")
  done
  restore
fi

echo
conditions="$([[ "$cold" == 1 ]] && echo "cold cache" || echo "warm cache")"
[[ -n "$cores" ]] && conditions+=", cores $cores"
[[ -n "$jobs" ]] && conditions+=", jobs $jobs"
echo "medians of $runs rounds ($conditions); wall seconds (CPU seconds); ratios of wall (CPU) times"
header="| case | veskaro | find |"
rule="|---|---|---|"
if [[ " ${tools[*]} " == *" bfs "* ]]; then header+=" bfs |"; rule+="---|"; fi
header+=" ÷ find |"; rule+="---|"
if [[ " ${tools[*]} " == *" bfs "* ]]; then header+=" ÷ bfs |"; rule+="---|"; fi
header+=" veskaro peak |"; rule+="---|"
echo "$header"
echo "$rule"
for case in nomatch delete; do
  name=$([[ "$case" == nomatch ]] && echo "no match" || echo "delete ${baks} *.bak")
  line="| $name |"
  for tool in "${tools[@]}"; do line+=" $(median "$tool" "$case" 1) s ($(median "$tool" "$case" 2) s) |"; done
  vk=$(median veskaro "$case" 1)
  vkCpu=$(median veskaro "$case" 2)
  line+=" $(ratio "$vk" "$(median find "$case" 1)") ($(ratio "$vkCpu" "$(median find "$case" 2)")) |"
  if [[ " ${tools[*]} " == *" bfs "* ]]; then
    line+=" $(ratio "$vk" "$(median bfs "$case" 1)") ($(ratio "$vkCpu" "$(median bfs "$case" 2)")) |"
  fi
  line+=" $(peak veskaro "$case") MB |"
  echo "$line"
done
if [[ ${#calls[@]} -gt 0 ]]; then
  echo
  echo "system calls per directory, no match (strace -c -f): ${calls[*]}"
fi
