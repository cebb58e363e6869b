#!/usr/bin/env bash
# Too little memory ends the program cleanly. An unattended run on a directory of 60,000 files
# is started without a terminal under address-space limits from one too small to load the
# program up to one that is enough: every run ends either with its status report and exit code
# 0, or with "Zu wenig Arbeitsspeicher" on standard error and exit code 1 — never with an abort
# — and deletes nothing that a rule does not name. In a terminal (tmux) under the largest of
# the limits that were too small, the terminal is given back before the message.
# Usage: out_of_memory.sh BUILD_DIR
set -uo pipefail

build="${1:?usage: out_of_memory.sh BUILD_DIR}"
[[ -x "$build/veskaro" ]] || { echo "out_of_memory: $build/veskaro is missing" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/lib/terminal.bash"
begin out-of-memory "out_of_memory: "
message="VESKARO: Zu wenig Arbeitsspeicher – das Programm wurde beendet."

# The default rules: *.BAK is asked about (and so kept without a terminal), *.TMP too.
mkdir -p "$work/tree"
(cd "$work/tree" && seq 1 60000 | sed 's/^/F/; s/$/.BAK/' | xargs touch)
echo keep >"$work/tree/KEEP.TXT"

runs=0 ended_clean=0 last_failing=""
for limit in $(seq 4000 2000 80000); do
  (
    ulimit -v "$limit"
    exec "$build/veskaro" --drive "C=$work/tree" C: AUTO
  ) </dev/null >"$work/out" 2>"$work/err"
  code=$?
  err="$(cat "$work/err")"
  if [[ $code == 127 && "$err" == *"error while loading shared libraries"* ]]; then
    continue  # too little to load the program at all
  fi
  runs=$((runs + 1))
  if [[ $code == 1 && "$err" == "$message" ]]; then
    ended_clean=$((ended_clean + 1))
    last_failing="$limit"
  elif [[ $code == 0 ]]; then
    grep -q "Gefundene löschbare Dateien : 60000" "$work/out" ||
      fail "limit $limit KiB: the run ended without its report"
    break
  else
    fail "limit $limit KiB: exit code $code, standard error: $err"
  fi
  [[ -f "$work/tree/KEEP.TXT" && $(ls "$work/tree" | wc -l) == 60001 ]] ||
    fail "limit $limit KiB: files were deleted"
done
((runs > 0 && ended_clean > 0)) ||
  fail "no run ran out of memory ($runs runs): the limits do not reach the case"
((code == 0)) || fail "no limit was enough for the run"

if [[ -n "$last_failing" ]]; then
  tmuxc new-session -d -s oom -x 80 -y 25 \
    "ulimit -v $last_failing; '$build/veskaro' --drive 'C=$work/tree' C: AUTO; echo \"VK-EXIT-\$?\"; stty -a > '$work/stty'; sleep 60"
  if wait_pane -n 300 oom VK-EXIT-; then
    [[ "$pane" == *"$message"*"VK-EXIT-1"* ]] || fail "terminal: no message and exit code 1"
    [[ "$(tmuxc display -p -t oom '#{alternate_on}')" == 0 ]] || fail "terminal: still on the alternate screen"
    [[ "$(tmuxc display -p -t oom '#{mouse_any_flag}')" == 0 ]] || fail "terminal: mouse reports still on"
    for _ in $(seq 1 50); do [[ -s "$work/stty" ]] && break; sleep 0.1; done
    if grep -Eq -- '(^| )-(icanon|echo|isig)( |;|$)' "$work/stty"; then
      fail "terminal: modes not restored"
    fi
  else
    fail "terminal: the program did not end"
  fi
  ((failures > 0)) && { echo "--- pane ---" >&2; echo "$pane" >&2; }
fi

finish "$runs runs under memory limits, $ended_clean of them ended cleanly for lack of memory"
