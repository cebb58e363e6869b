# Shared by the end-to-end scripts in tests/e2e: a private tmux server, a work folder that goes
# when the script ends, failure and pass counters, and polling of a pane until it shows a text.
# A script sources this file, calls `begin NAME PREFIX` once and ends with `finish`.
# The file sets no shell options; each script keeps its own.

# begin NAME PREFIX: the tmux socket vk-NAME-PID (used through tmuxc), a new work folder in
# $work, the counters at 0, and a cleanup at exit that ends the tmux server, runs the steps added
# with at_exit and removes $work. PREFIX starts every line fail and finish print.
begin() {
  socket="vk-$1-$$"
  report_prefix="$2"
  work="$(mktemp -d)"
  failures=0
  passes=0
  pane=""
  cleanup_steps=()
  trap cleanup EXIT
}

# at_exit CODE: one more cleanup step (shell code), run before $work is removed.
at_exit() { cleanup_steps+=("$1"); }

cleanup() {
  local step
  tmuxc kill-server 2>/dev/null || true
  for step in "${cleanup_steps[@]}"; do
    eval "$step"
  done
  rm -rf "$work"
}

# tmuxc ARGS...: tmux on the private socket, without any tmux configuration.
tmuxc() { tmux -L "$socket" -f /dev/null "$@"; }

# wait_pane [-n TRIES] SESSION TEXT...: captures SESSION's pane every 0.1 s, at most TRIES times
# (100, that is 10 s, by default), until it shows one of the TEXTs. The last capture stays in
# $pane; the status is 1 if no TEXT showed.
wait_pane() {
  local tries=100 target text
  if [[ "$1" == -n ]]; then
    tries="$2"
    shift 2
  fi
  target="$1"
  shift
  for _ in $(seq 1 "$tries"); do
    pane="$(tmuxc capture-pane -p -t "$target")"
    for text in "$@"; do
      [[ "$pane" == *"$text"* ]] && return 0
    done
    sleep 0.1
  done
  return 1
}

# fail MESSAGE...: counts a failure and says so on stderr.
fail() {
  echo "$report_prefix$*" >&2
  failures=$((failures + 1))
}
pass() { passes=$((passes + 1)); }

# check NAME CONDITION...: runs CONDITION; a pass if it succeeds, else the failure NAME.
check() {
  local name="$1"
  shift
  if "$@"; then pass; else fail "$name"; fi
}

# finish [TEXT]: ends the script, with exit code 1 if anything failed, else 0. Without TEXT it
# prints "N passed, N failed"; with TEXT it prints TEXT after the prefix when nothing failed, and
# "N failure(s)" on stderr when something did.
finish() {
  if (($# == 0)); then
    echo "$passes passed, $failures failed"
  elif ((failures > 0)); then
    echo "$report_prefix$failures failure(s)" >&2
  else
    echo "$report_prefix$1"
  fi
  ((failures == 0)) || exit 1
  exit 0
}
