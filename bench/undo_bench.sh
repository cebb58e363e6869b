#!/usr/bin/env bash
# Times --undo after an unattended run with --trash over N files (100,000 by default, in
# directories of 100), in one run: the run itself, the first --undo (every file back), and a
# second --undo (nothing left). Both --undo must be linear in the journal: the first within
# UNDO_BUDGET times the run (default 2), the second within 1 s. HOME and the XDG folders lie
# in the work folder. Not part of the tests.
# Usage: undo_bench.sh BUILD_DIR [WORK_DIR] [--files N]
set -euo pipefail

build="${1:?usage: undo_bench.sh BUILD_DIR [WORK_DIR] [--files N]}"
shift
work="${1:-}"
[[ -n "$work" && "$work" != --* ]] && shift || work=""
files=100000
[[ "${1:-}" == --files ]] && files="${2:?--files needs a number}"
[[ -x "$build/veskaro" ]] || { echo "undo_bench: $build/veskaro is missing" >&2; exit 1; }
own_work=no
if [[ -z "$work" ]]; then
  work="$(mktemp -d)"
  own_work=yes
fi
cleanup() { [[ "$own_work" == yes ]] && rm -rf "$work"; }
trap cleanup EXIT

export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/home/state"
unset XDG_CONFIG_HOME
rm -rf "$work/home" "$work/tree" "$work/bin"
mkdir -p "$HOME" "$work/bin" "$work/tree"
cp "$build/veskaro" "$work/bin/"
[[ -f "$build/VESKARO.DRV" ]] && cp "$build/VESKARO.DRV" "$work/bin/"
# The setup file: rule 1 *.BAK, deleting without asking.
"$(dirname "$0")/../tools/setup-file.sh" 0 >"$work/bin/VESKARO.CFG"
python3 - "$work/tree" "$files" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    d = os.path.join(root, "D%04d" % (i // 100))
    if i % 100 == 0:
        os.makedirs(d, exist_ok=True)
    open(os.path.join(d, "F%d.BAK" % i), "w").close()
PY

seconds() {  # COMMAND...: its wall time in seconds
  local start end
  start=$(date +%s.%N)
  "$@" </dev/null >"$work/out" 2>&1 || true
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
run=$(seconds "$work/bin/veskaro" --trash --drive "C=$work/tree" C: AUTO)
left=$(find "$work/tree" -type f | wc -l)
[[ $left == 0 ]] || { echo "undo_bench: the run left $left files" >&2; exit 1; }
first=$(seconds "$work/bin/veskaro" --undo)
tail -n 1 "$work/out"
back=$(find "$work/tree" -type f | wc -l)
second=$(seconds "$work/bin/veskaro" --undo)
tail -n 1 "$work/out"
budget="${UNDO_BUDGET:-2}"
printf 'files: %d  run with --trash: %.2f s  first --undo: %.2f s (%.2f x the run)  second --undo: %.2f s\n' \
  "$files" "$run" "$first" "$(awk -v a="$first" -v b="$run" 'BEGIN { print a / b }')" "$second"
ok=yes
[[ $back == "$files" ]] || { echo "undo_bench: $back of $files files back" >&2; ok=no; }
awk -v a="$first" -v b="$run" -v k="$budget" 'BEGIN { exit !(a <= k * b) }' || { echo "undo_bench: the first --undo is over its budget" >&2; ok=no; }
awk -v a="$second" 'BEGIN { exit !(a <= 1) }' || { echo "undo_bench: the second --undo is over 1 s" >&2; ok=no; }
[[ $ok == yes ]]
