# Shared by the end-to-end scripts in tests/e2e: a private tmux server, a work folder that goes
# when the script ends, failure and pass counters, and polling of a pane until it shows a text.
# A script sources this file, calls `begin NAME PREFIX` once and ends with `finish`.
# The file sets no shell options; each script keeps its own.

# begin NAME PREFIX: the tmux socket vk-NAME-PID (used through tmuxc), a new work folder in
# $work, a home of the script's own (own_home), the counters at 0, and a cleanup at exit that
# ends the tmux server, runs the steps added with at_exit and removes $work. PREFIX starts every
# line fail and finish print.
begin() {
  socket="vk-$1-$$"
  report_prefix="$2"
  work="$(mktemp -d)"
  failures=0
  passes=0
  pane=""
  cleanup_steps=()
  trap cleanup EXIT
  own_home
}

# own_home: the tests never write to the caller's home. Under CTest every script runs in a home
# of its own below the build folder already (tools/fresh-home.sh, which sets VK_FRESH_HOME);
# a script run alone gets a temporary one beside $work (many scripts make $work a drive, which
# must hold only what they put there): HOME and the XDG base folders below it.
own_home() {
  [[ -n "${VK_FRESH_HOME:-}" ]] && return 0
  if [[ -n "${HOME:-}" && -d "$HOME/.terminfo" ]]; then
    export TERMINFO_DIRS="$HOME/.terminfo:${TERMINFO_DIRS:-}"
  fi
  own_home_dir="$(mktemp -d)"
  at_exit 'chmod -R u+rwX "$own_home_dir" 2>/dev/null; rm -rf "$own_home_dir"'
  export HOME="$own_home_dir/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
  export XDG_STATE_HOME="$HOME/.local/state" XDG_CACHE_HOME="$HOME/.cache"
  export VK_FRESH_HOME="$HOME"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"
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

# --- A program in one tmux session, named by $session -----------------------------------------

# screen: the session's pane as text; row N: one row of it.
screen() { tmuxc capture-pane -p -t "$session"; }
row() { screen | sed -n "${1}p"; }

# wait_for NAME TEXT: polls the screen until it shows TEXT (up to 10 s); a pass, or the failure
# NAME with the screen.
wait_for() {
  if wait_pane "$session" "$2"; then
    pass
    return 0
  fi
  fail "$1: the screen never showed \"$2\""
  echo "$pane" >&2
  return 1
}

# wait_gone NAME TEXT: polls the screen until TEXT has gone from it (up to 10 s).
wait_gone() {
  for _ in $(seq 1 100); do
    if [[ "$(screen)" != *"$2"* ]]; then
      pass
      return 0
    fi
    sleep 0.1
  done
  fail "$1: \"$2\" stayed on the screen"
  screen >&2
  return 1
}

# keys KEY...: each key on its own, with a pause so that a lone Esc is not read as Alt.
keys() {
  for k in "$@"; do
    tmuxc send-keys -t "$session" "$k"
    sleep 0.3
  done
}

# type_text TEXT: the characters of TEXT, as they are.
type_text() {
  tmuxc send-keys -t "$session" -l "$1"
  sleep 0.3
}
