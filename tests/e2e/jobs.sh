#!/usr/bin/env bash
# Unattended runs with one reading thread and with eight ("--jobs 1", "--jobs 8") on two copies
# of the same generated tree must come out the same: the printed screen with the status report,
# the exit code, the --log lines, the journal and the tree left behind. Three pairs of runs, the
# copies taking turns at which thread count they get:
#   kept:     an asking rule *.BAK and no terminal to answer: every backup is found and kept;
#   delete:   a deleting rule *.BAK: every backup goes, nothing else does;
#   no match: the deleting rule again, on the trees the delete runs left.
# Each run has a home of its own, so that its journal is the only one there. What may differ
# between the two runs is taken out before they are compared: the date and time of every log
# line and of the journal's start, the journal's name (start time and process), the drive's
# root (one copy's folder or the other's) and the identities of files and directories (device,
# inode, birth), which are numbered in the order they first appear instead.
# Usage: jobs.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: jobs.sh BUILD_DIR}"
[[ -x "$build/veskaro" ]] || { echo "jobs: $build/veskaro is missing" >&2; exit 1; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
make_tree="$here/../../bench/make_tree.py"
command -v python3 > /dev/null || { echo "jobs: python3 is missing (it makes the tree)" >&2; exit 1; }

# shellcheck source=lib/terminal.bash
source "$here/lib/terminal.bash"
begin jobs "jobs: "

# The program twice, each with a setup file beside it: scan mode 1, rule 1 *.BAK, asking
# ("&Immer") for the runs that keep and deleting without a question ("&Nie") for the others.
setup_file() {  # setup_file ask|delete
  printf '\x01'                      # scanMode
  if [[ "$1" == ask ]]; then printf '\x01'; else printf '\x00'; fi  # confirm of rule 1
  printf '\x01%.0s' 2 3 4 5 6 7 8 9  # rules 2..9 ask (and are empty)
  printf '\x01*\x00\x00\x00\x00\x00\x00\x00'
  for _ in 2 3 4 5 6 7 8 9; do printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00'; done
  printf '\x03BAK'
  for _ in 2 3 4 5 6 7 8 9; do printf '\x00\x00\x00\x00'; done
}
for setup in asking:ask deleting:delete; do
  bin="$work/${setup%:*}"
  mkdir -p "$bin"
  cp "$build/veskaro" "$bin/veskaro"
  [[ -f "$build/VESKARO.DRV" ]] && cp "$build/VESKARO.DRV" "$bin/"
  setup_file "${setup#*:}" > "$bin/VESKARO.CFG"
  [[ $(stat -c %s "$bin/VESKARO.CFG") == 127 ]] || { echo "jobs: setup file size" >&2; exit 1; }
done

python3 "$make_tree" "$work/template" --dirs 1500 --files 8000 --seed 7 > /dev/null
cp -a "$work/template" "$work/copy-a"
cp -a "$work/template" "$work/copy-b"
baks=$(find "$work/template" -iname '*.bak' | wc -l)
((baks > 0)) || { echo "jobs: the generated tree holds no *.bak" >&2; exit 1; }

# listing DIR: every entry below DIR with its type and size, sorted. The two copies' listings
# must be equal; against what the template says, a directory's size does not count (some file
# systems shrink a directory when names go, others never do).
listing() { (cd "$1" && find . -printf '%P %y %s\n' | LC_ALL=C sort); }
without_folder_sizes() { sed -E 's/ d [0-9]+$/ d/'; }
# What the runs must leave: the template's entries, and after the delete runs without backups.
listing "$work/template" | without_folder_sizes > "$work/template.list"
listing "$work/template" | grep -Eiv '\.bak f [0-9]+$' | without_folder_sizes > "$work/cleaned.list"

# normal_log ROOT < LOG: the log without the date and time, paths below the drive as ROOT/...
normal_log() {
  awk -F '\t' -v OFS='\t' -v root="$1" '
    $1 ~ /^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]$/ { $1 = "TIME" }
    index($4, root "/") == 1 { $4 = "ROOT" substr($4, length(root) + 1) }
    { print }'
}
# normal_journal < JOURNAL: the start time as TIME; on a file's line the drive as C:ROOT and the
# path below it as ROOT/... (both as the line writes them, percent-encoded), the identities as
# id1, id2, ... in the order they first appear.
normal_journal() {
  awk '
    $1 == "veskaro-journal" { sub(/ started=[^ ]+/, " started=TIME") }
    ($1 == "deleted" || $1 == "trashing") && NF >= 7 {
      for (f = 4; f <= 5; ++f) {
        if (!($f in ids)) ids[$f] = "id" (++n)
        $f = ids[$f]
      }
      if ($6 ~ /^[A-Z]:/) {
        root = substr($6, 3)
        if (index($7, root "/") == 1) {
          $6 = substr($6, 1, 2) "ROOT"
          $7 = "ROOT" substr($7, length(root) + 1)
        }
      }
    }
    { print }'
}

# run NAME COPY JOBS SETUP: veskaro --jobs JOBS on copy COPY with program SETUP, no terminal, a
# home of its own; leaves $work/runs/NAME.{screen,errors,code,log,journal}, normalised.
run() {
  local root out="$work/runs/$1" home="$work/homes/$1" code=0 journals journal
  root="$(realpath "$work/copy-$2")"
  mkdir -p "$work/runs" "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache" \
    timeout 60 "$work/$4/veskaro" --jobs "$3" --log "$out.rawlog" --drive "C=$root" C: AUTO \
    < /dev/null > "$out.screen" 2> "$out.errors" || code=$?
  echo "$code" > "$out.code"
  if [[ -f "$out.rawlog" ]]; then
    normal_log "$root" < "$out.rawlog" > "$out.log"
  else
    echo "no log" > "$out.log"
  fi
  : > "$out.journal"
  journals=("$home/.local/state/veskaro"/*)
  for journal in "${journals[@]}"; do
    [[ -f "$journal" ]] || { echo "no journal" >> "$out.journal"; continue; }
    basename "$journal" | sed -E 's/^(run-[0-9]+)-[0-9]{8}T[0-9]{6}-[0-9]+$/\1-TIME-PID/' >> "$out.journal"
    normal_journal < "$journal" >> "$out.journal"
  done
}

# same LABEL FILE1 FILE2: the two files must be equal; else the failure LABEL and the diff's
# first lines.
same() {
  local label="$1" a="$2" b="$3"
  if cmp -s "$a" "$b"; then
    pass
  else
    fail "$label: $(basename "$a") and $(basename "$b") differ:"
    diff -u "$a" "$b" | sed -n '3,22p' >&2 || true
  fi
}
compare_runs() {  # compare_runs CASE RUN1 RUN2
  local what
  for what in code screen errors log journal; do
    same "$1: the $what of --jobs 1 and --jobs 8" "$work/runs/$2.$what" "$work/runs/$3.$what"
  done
}
# expect RUN OUTCOME COUNT: the run ended with 0, and its log has COUNT lines, all OUTCOME.
expect() {
  local log="$work/runs/$1.log" lines others
  check "$1: exit code $(cat "$work/runs/$1.code")" [ "$(cat "$work/runs/$1.code")" = 0 ]
  lines=$(grep -c . "$log" || true)
  others=$(awk -F '\t' -v o="$2" '$2 != o' "$log" | wc -l)
  check "$1: $lines log lines ($others not '$2'), $3 wanted" [ "$lines/$others" = "$3/0" ]
}
trees() {  # trees CASE EXPECTED_LIST
  local copy
  listing "$work/copy-a" > "$work/runs/$1.tree-a"
  listing "$work/copy-b" > "$work/runs/$1.tree-b"
  same "$1: the tree left behind" "$work/runs/$1.tree-a" "$work/runs/$1.tree-b"
  for copy in a b; do
    without_folder_sizes < "$work/runs/$1.tree-$copy" > "$work/runs/$1.entries-$copy"
    same "$1: copy ${copy^^} is not the tree expected" "$2" "$work/runs/$1.entries-$copy"
  done
}

# --- kept: every backup found, none deleted -----------------------------------------------------
run kept-1 a 1 asking
run kept-8 b 8 asking
compare_runs kept kept-1 kept-8
expect kept-1 kept "$baks"
trees kept "$work/template.list"

# --- delete: every backup gone, and only they --------------------------------------------------
run delete-1 a 1 deleting
run delete-8 b 8 deleting
compare_runs delete delete-1 delete-8
expect delete-1 deleted "$baks"
check "delete: the journal has not one line per backup" \
  [ "$(grep -c '^deleted ' "$work/runs/delete-1.journal" || true)" = "$baks" ]
grouped="$(printf '%d' "$baks" | sed ':a;s/\B[0-9]\{3\}\>/.&/;ta')"
check "delete: the status report does not say $grouped deleted" \
  grep -q "Davon wurden gelöscht       : $grouped " "$work/runs/delete-1.screen"
trees delete "$work/cleaned.list"
for copy in a b; do
  left=$(find "$work/copy-$copy" -iname '*.bak' | wc -l)
  check "delete: $left *.bak left in copy ${copy^^}" [ "$left" = 0 ]
done

# --- no match: the cleaned trees again, the thread counts the other way round -----------------
run nomatch-8 a 8 deleting
run nomatch-1 b 1 deleting
compare_runs "no match" nomatch-1 nomatch-8
expect nomatch-1 deleted 0
trees nomatch "$work/cleaned.list"

finish "$baks backups found, kept, deleted and not found again alike with --jobs 1 and --jobs 8"
