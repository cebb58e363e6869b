#!/usr/bin/env bash
# --trash, the journal, --undo and --log on real trees, with HOME and the XDG folders in a
# temporary folder, checked with Debian's trash-cli:
# - an unattended run without a terminal on a hostile tree (a symlink to a file outside, a
#   read-only file, a file the host will not let go, a name taken in the trash already, names
#   with blanks and umlauts, a tmpfs mounted inside the drive when root) moves what its rules
#   delete into the home trash; trash-list lists each with its path and the time of the run;
#   --log - gives one line per file for each outcome; nothing outside the drive and the trash
#   changes;
# - a file on another file system (a tmpfs, when root) goes to that file system's .Trash-$uid;
# - --undo puts every file back, refuses where the old place is taken, and a second --undo has
#   nothing left; trash-restore and --undo agree on a file put back by the one or the other;
# - an interactive run in tmux with --trash shows exactly the screens of a run without it, and
#   its --log - lines come after the terminal is given back;
# - a run killed in the middle leaves a journal of exactly the files moved until then;
# - --trash without a home refuses to start; --log refuses a symlink and a device, and a log
#   that fills its disk (a small tmpfs, when root) ends the run right after the file in hand.
# Usage: trash.sh BUILD_DIR
set -uo pipefail

build="${1:?usage: trash.sh BUILD_DIR}"
[[ -x "$build/veskaro" ]] || { echo "trash: $build/veskaro is missing" >&2; exit 1; }
command -v trash-list >/dev/null || { echo "trash: trash-list (Debian's trash-cli) is missing" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin trash "trash: "
root=no
[[ $(id -u) == 0 ]] && root=yes
mounts=()
at_exit 'for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null; done'
at_exit 'chattr -R -i "$work" 2>/dev/null; chmod -R u+w "$work" 2>/dev/null || true'

export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/home/state"
unset XDG_CONFIG_HOME
trash="$XDG_DATA_HOME/Trash"
# The journal of the last run: the run-N-… file with the highest N.
journal() { ls "$XDG_STATE_HOME/veskaro" | grep '^run-' | sort -t- -k2,2n | tail -n1 | sed "s|^|$XDG_STATE_HOME/veskaro/|"; }
mkdir -p "$HOME"

# The program with a setup file beside it: rule 1 *.BAK with confirmation $1 (0 never asks,
# 1 asks), rule 2 *.TMP asking.
mkdir -p "$work/bin"
cp "$build/veskaro" "$work/bin/veskaro"
[[ -f "$build/VESKARO.DRV" ]] && cp "$build/VESKARO.DRV" "$work/bin/"
setup_file() { "$(dirname "${BASH_SOURCE[0]}")/../../tools/setup-file.sh" "$1"; }
setup_file 0 >"$work/bin/VESKARO.CFG"
veskaro() { "$work/bin/veskaro" "$@"; }

now() { date '+%Y-%m-%d %H:%M:%S'; }
# listed TEXT PATH FROM TO: whether trash-list's output TEXT lists PATH as deleted between FROM
# and TO ("YYYY-MM-DD HH:MM:SS PATH" lines).
listed() {
  local line
  while IFS= read -r line; do
    [[ "${line:20}" == "$2" && ! "${line:0:19}" < "$3" && ! "${line:0:19}" > "$4" ]] && return 0
  done <<<"$1"
  return 1
}

# --- 1: an unattended run without a terminal, into the home trash ------------------------------
tree="$work/tree"
mkdir -p "$tree/SUB" "$tree/LOCKED" "$work/outside"
echo "target" >"$work/outside/TARGET.BAK"
echo "a" >"$tree/A.BAK"
echo "blank" >"$tree/SUB/my file.bak"
echo "umlaut" >"$tree/SUB/Bär.bak"
echo "read-only" >"$tree/RO.BAK" && chmod 0444 "$tree/RO.BAK"
ln -s "$work/outside/TARGET.BAK" "$tree/LINK.BAK"
echo "ask" >"$tree/ASK.TMP"
echo "keep" >"$tree/KEEP.TXT"
echo "locked" >"$tree/LOCKED/X.BAK"
if [[ $root == yes ]]; then
  chattr +i "$tree/LOCKED/X.BAK" 2>/dev/null || chmod 0555 "$tree/LOCKED"
else
  chmod 0555 "$tree/LOCKED"
fi
if [[ $root == yes ]] && mkdir -p "$tree/MNT" && mount -t tmpfs none "$tree/MNT" 2>/dev/null; then
  mounts+=("$tree/MNT")
  echo "mounted" >"$tree/MNT/M.BAK"
fi
# The trash holds an a.bak already.
mkdir -p "$trash/files" "$trash/info"
echo "older" >"$trash/files/A.BAK"
printf '[Trash Info]\nPath=/elsewhere/A.BAK\nDeletionDate=2020-01-01T00:00:00\n' >"$trash/info/A.BAK.trashinfo"
link_size="$(stat -c %s "$tree/LINK.BAK")"
snapshot() { (cd "$work" && find outside bin -printf '%p %s %m %T@ %l\n' | sort && md5sum outside/*); }
before="$(snapshot)"

from="$(now)"
veskaro --trash --log - --drive "C=$tree" C: AUTO </dev/null >"$work/screen.txt" 2>"$work/log.txt"
code=$?
to="$(now)"
check "batch: exit code $code" test "$code" = 0
grep -q "Davon wurden gelöscht       : 5" "$work/screen.txt" || fail "batch: the report does not count 5 deleted: $(cat "$work/screen.txt")"
for gone in A.BAK "SUB/my file.bak" SUB/Bär.bak RO.BAK LINK.BAK; do
  [[ -e "$tree/$gone" || -L "$tree/$gone" ]] && fail "batch: $gone is still in the tree"
done
for kept in KEEP.TXT ASK.TMP LOCKED/X.BAK; do
  [[ -f "$tree/$kept" ]] || fail "batch: $kept is gone"
done
[[ ${#mounts[@]} == 0 || "$(cat "$tree/MNT/M.BAK")" == mounted ]] || fail "batch: the mount inside the drive was entered"
[[ ${#mounts[@]} == 0 || ! -e "$tree/MNT/.Trash-0" ]] || fail "batch: a trash was made on the mount inside the drive"
[[ "$(cat "$trash/files/A.BAK")" == older ]] || fail "batch: the trash's older A.BAK was touched"
[[ "$(cat "$trash/files/A.2.BAK")" == a ]] || fail "batch: A.BAK did not get a name of its own in the trash"
[[ "$(readlink "$trash/files/LINK.BAK")" == "$work/outside/TARGET.BAK" ]] || fail "batch: the symlink was not moved as a link"
[[ "$(stat -c %a "$trash/files/RO.BAK")" == 444 ]] || fail "batch: the read-only file lost its mode"
[[ "$(snapshot)" == "$before" ]] || fail "batch: something outside the drive and the trash changed"

list="$(trash-list 2>&1)"
for path in "$tree/A.BAK" "$tree/SUB/my file.bak" "$tree/SUB/Bär.bak" "$tree/RO.BAK" "$tree/LINK.BAK"; do
  listed "$list" "$path" "$from" "$to" || fail "trash-list does not list $path deleted between $from and $to"
done
grep -q "^2020-01-01 00:00:00 /elsewhere/A.BAK$" <<<"$list" || fail "trash-list lost the older entry"
((failures > 0)) && { echo "--- trash-list ---" >&2; echo "$list" >&2; }

# The log: one line per file found, date, outcome, size, path (and why, where the trash said
# no); the other lines on standard error say why once.
date_re='^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}	'
expect_log() {  # OUTCOME SIZE PATH
  grep -q -E "$date_re$1	$2	$(sed 's/[][\.*^$]/\\&/g' <<<"$3")(	.+)?\$" "$work/log.txt" ||
    fail "log: no line '$1 $2 $3'"
}
expect_log trashed 2 "$tree/A.BAK"
expect_log trashed 6 "$tree/SUB/my file.bak"
expect_log trashed 7 "$tree/SUB/Bär.bak"
expect_log trashed 10 "$tree/RO.BAK"
expect_log trashed "$link_size" "$tree/LINK.BAK"
expect_log kept 4 "$tree/ASK.TMP"
expect_log "not deletable" 7 "$tree/LOCKED/X.BAK"
[[ $(grep -c -E "$date_re" "$work/log.txt") == 7 ]] || fail "log: not 7 lines: $(cat "$work/log.txt")"
# Six moves announced; the one the host refused (the immutable file) failed.
[[ $(grep -c '^trashing ' "$(journal)") == 6 && $(grep -c '^failed ' "$(journal)") == 1 ]] ||
  fail "journal: not 5 trashed files: $(cat "$(journal)")"

# --- 2: --undo, where a place is taken, then again, then once more -----------------------------
echo "taken" >"$tree/A.BAK"
out="$(veskaro --undo)"
code=$?
check "undo: exit code 1 with a place taken ($code)" test "$code" = 1
[[ "$out" == *"not restored: $tree/A.BAK: its place is taken"* ]] || fail "undo: the taken place is not named: $out"
for path in "$tree/SUB/my file.bak" "$tree/SUB/Bär.bak" "$tree/RO.BAK" "$tree/LINK.BAK"; do
  [[ "$out" == *"restored: $path"* ]] || fail "undo: $path is not named restored"
  [[ -e "$path" || -L "$path" ]] || fail "undo: $path is not back"
done
[[ "$out" == *"4 of 5 file(s) restored"* ]] || fail "undo: no total: $out"
[[ "$(readlink "$tree/LINK.BAK")" == "$work/outside/TARGET.BAK" ]] || fail "undo: the link came back otherwise"
[[ "$(cat "$tree/A.BAK")" == taken ]] || fail "undo: the file in the taken place was touched"
rm "$tree/A.BAK"
out="$(veskaro --undo)"
code=$?
[[ $code == 0 && "$out" == *"restored: $tree/A.BAK"* && "$(cat "$tree/A.BAK")" == a ]] || fail "undo again: $code $out"
out="$(veskaro --undo)"
code=$?
[[ $code == 0 && "$out" == *"nothing left to undo"* ]] || fail "undo a third time: $code $out"
list="$(trash-list 2>&1)"
[[ "$list" != *"$tree"* ]] || fail "undo: trash-list still lists files of the tree: $list"
[[ -f "$trash/files/A.BAK" ]] || fail "undo: the older trash entry went"

# --- 3: trash-restore and --undo agree ----------------------------------------------------------
veskaro --trash --drive "C=$tree" C: AUTO </dev/null >/dev/null 2>&1
(cd "$tree" && echo 0 | trash-restore >/dev/null 2>&1)
[[ $(find "$tree" -xdev -name '*.BAK' | wc -l) == 2 ]] || fail "trash-restore did not restore one file"
out="$(veskaro --undo)"
code=$?
[[ $code == 0 && "$out" == *"(it was in its place)"* && "$out" == *"5 of 5 file(s) restored"* ]] ||
  fail "undo after trash-restore: $code $out"
[[ -e "$tree/A.BAK" && -L "$tree/LINK.BAK" && -f "$tree/RO.BAK" ]] || fail "undo after trash-restore: files missing"

# --- 4: a file on another file system goes to that file system's own trash ----------------------
if [[ $root == yes ]] && mkdir -p "$work/fs" && mount -t tmpfs none "$work/fs" 2>/dev/null; then
  mounts+=("$work/fs")
  mkdir -p "$work/fs/drive/DIR"
  echo "other" >"$work/fs/drive/DIR/O.BAK"
  from="$(now)"
  veskaro --trash --drive "C=$tree" --drive "D=$work/fs/drive" D: AUTO </dev/null >/dev/null 2>&1
  to="$(now)"
  [[ "$(cat "$work/fs/.Trash-0/files/O.BAK" 2>/dev/null)" == other ]] || fail "other fs: O.BAK is not in its .Trash-0"
  [[ "$(stat -c %a "$work/fs/.Trash-0" 2>/dev/null)" == 700 ]] || fail "other fs: .Trash-0 is not mode 700"
  grep -q '^Path=drive/DIR/O.BAK$' "$work/fs/.Trash-0/info/O.BAK.trashinfo" || fail "other fs: the info's path is not relative to the top"
  [[ ! -e "$trash/files/O.BAK" ]] || fail "other fs: O.BAK went to the home trash"
  listed "$(trash-list 2>&1)" "$work/fs/drive/DIR/O.BAK" "$from" "$to" || fail "other fs: trash-list does not list it"
  out="$(veskaro --undo)"
  [[ "$out" == *"restored: $work/fs/drive/DIR/O.BAK"* && -f "$work/fs/drive/DIR/O.BAK" ]] || fail "other fs: --undo did not restore it: $out"
  [[ ! -e "$work/fs/.Trash-0/info/O.BAK.trashinfo" ]] || fail "other fs: the info file stayed"
else
  echo "trash: other file system skipped (mounting needs root)"
fi

# --- 5: an interactive run with --trash shows what a run without it shows ----------------------
setup_file 1 >"$work/bin/VESKARO.CFG"
report_of() {  # SESSION TREE OPTIONS...: the screen of the report after "Ja" to every question
  local session="$1" dir="$2"
  shift 2
  tmuxc new-session -d -s "$session" -x 80 -y 25 \
    "'$work/bin/veskaro' $* --drive 'C=$dir' C:; echo VK-EXIT-\$?; sleep 60"
  wait_pane "$session" "Ausgewählte Dateien löschen?" || { fail "$session: no warning"; return; }
  tmuxc send-keys -t "$session" j
  for _ in 1 2 3; do
    wait_pane "$session" "Datei löschen?" || { fail "$session: no question"; return; }
    [[ "$pane" != *trashed* ]] || fail "$session: a log line on the DOS screen"
    tmuxc send-keys -t "$session" j
    sleep 0.3
  done
  wait_pane "$session" "Löschreport" || { fail "$session: no report"; return; }
  report="$pane"
  tmuxc send-keys -t "$session" Enter
  sleep 0.5
  tmuxc send-keys -t "$session" Escape
  wait_pane "$session" VK-EXIT- || fail "$session: the program did not end"
}
for t in plain trashing; do
  mkdir -p "$work/$t/SUB"
  echo 1 >"$work/$t/ONE.BAK"
  echo 2 >"$work/$t/SUB/TWO.BAK"
  echo 3 >"$work/$t/THREE.BAK"
done
report_of plain "$work/plain"
plain_report="$report"
report_of trashing "$work/trashing" --trash --log -
[[ "$report" == "$plain_report" ]] || fail "interactive: the report with --trash differs:
$report
--- without ---
$plain_report"
[[ "$pane" == *"trashed"*"$work/trashing/ONE.BAK"* ]] ||
  fail "interactive: the log lines do not follow the final screen: $pane"
[[ "$pane" == *VK-EXIT-0* ]] || fail "interactive: exit code"
[[ ! -e "$work/trashing/ONE.BAK" && -f "$trash/files/ONE.BAK" ]] || fail "interactive: ONE.BAK did not go to the trash"

# --- 6: a run killed while it asks about its third file -----------------------------------------
kill_tree="$work/killed"
mkdir -p "$kill_tree"
for n in 1 2 3 4 5; do echo "$n" >"$kill_tree/K$n.BAK"; done
tmuxc new-session -d -s killed -x 80 -y 25 \
  "'$work/bin/veskaro' --trash --drive 'C=$kill_tree' C: AUTO; echo VK-EXIT-\$?; sleep 60"
for n in 1 2; do
  wait_pane killed "Datei : C:\\K$n.BAK" || fail "killed: no question for K$n.BAK"
  tmuxc send-keys -t killed j
done
wait_pane killed "Datei : C:\\K3.BAK" || fail "killed: no question for K3.BAK"
shell_pid="$(tmuxc display -p -t killed '#{pane_pid}')"
program_pid="$(pgrep -P "$shell_pid" -x veskaro)"
[[ -n "$program_pid" ]] && kill -9 "$program_pid"
wait_pane killed VK-EXIT- || fail "killed: the program did not end"
mapfile -t moved < <(grep '^trashing ' "$(journal)" | cut -d' ' -f7)
[[ "${moved[*]}" == "$kill_tree/K1.BAK $kill_tree/K2.BAK" ]] || fail "killed: the journal holds '${moved[*]}'"
[[ -f "$trash/files/K1.BAK" && -f "$trash/files/K2.BAK" && ! -e "$trash/files/K3.BAK" ]] || fail "killed: the trash holds otherwise"
[[ $(ls "$kill_tree" | wc -l) == 3 ]] || fail "killed: the tree holds $(ls "$kill_tree")"
out="$(veskaro --undo)"
[[ $? == 0 && "$out" == *"2 of 2 file(s) restored"* ]] || fail "killed: undo: $out"
[[ $(ls "$kill_tree" | wc -l) == 5 ]] || fail "killed: not all back after undo"

# --- 7: --trash without a home, hostile logs, a log that fills its disk --------------------------
setup_file 0 >"$work/bin/VESKARO.CFG"
echo "x" >"$kill_tree/H.BAK"
env -u HOME -u XDG_DATA_HOME "$work/bin/veskaro" --trash --drive "C=$kill_tree" C: AUTO </dev/null >/dev/null 2>"$work/err.txt"
code=$?
[[ $code == 2 && "$(cat "$work/err.txt")" == *"no home trash"* && -f "$kill_tree/H.BAK" ]] ||
  fail "no home: exit code $code: $(cat "$work/err.txt")"
echo "precious" >"$work/victim"
ln -s "$work/victim" "$work/link.log"
for target in "$work/link.log" /dev/full; do
  veskaro --log "$target" --drive "C=$kill_tree" C: AUTO </dev/null >/dev/null 2>"$work/err.txt"
  code=$?
  [[ $code == 2 && -f "$kill_tree/H.BAK" ]] || fail "--log $target: exit code $code: $(cat "$work/err.txt")"
done
[[ "$(cat "$work/victim")" == precious ]] || fail "--log: the symlink's target was written to"
if [[ $root == yes ]] && mkdir -p "$work/small" && mount -t tmpfs -o size=4k none "$work/small" 2>/dev/null; then
  mounts+=("$work/small")
  full_tree="$work/full"
  mkdir -p "$full_tree"
  for n in $(seq 1 80); do echo "$n" >"$full_tree/FILL$n.BAK"; done
  veskaro --log "$work/small/run.log" --drive "C=$full_tree" C: AUTO </dev/null >/dev/null 2>"$work/err.txt"
  code=$?
  [[ $code == 1 && "$(cat "$work/err.txt")" == *"--log: cannot write to"*"the run stopped after"* ]] ||
    fail "full log: exit code $code: $(cat "$work/err.txt")"
  logged=$(grep -c '' "$work/small/run.log")
  whole=$(wc -l <"$work/small/run.log")
  left=$(ls "$full_tree" | wc -l)
  # The file whose line did not fit was the last one deleted.
  [[ $((80 - left)) == $((whole + 1)) && $logged -ge $whole ]] ||
    fail "full log: $((80 - left)) deleted, $whole whole lines logged"
else
  echo "trash: full log skipped (mounting needs root)"
fi

finish "trashed, listed, logged, undone, and killed in the middle; nothing outside changed"
