#!/usr/bin/env bash
# Runs a command with a home of its own, so that nothing a test or a demo run writes to the
# home — the setup file, the journals of delete runs, the trash, the caches of the tools it
# starts — lands in the caller's.
#
# Usage: tools/fresh-home.sh DIR COMMAND [ARGS...]
#
# DIR/home is made afresh (emptied when it is there) and is HOME; XDG_CONFIG_HOME,
# XDG_DATA_HOME, XDG_STATE_HOME and XDG_CACHE_HOME are its .config, .local/share, .local/state
# and .cache, made too, so a program that reads the variables and one that takes the defaults
# write to the same place. When an argument is --gtest_filter=NAME (CTest runs every GoogleTest
# test as its own process, in parallel with the others of its binary), DIR/NAME/home is used
# instead, so that each test has a home of its own. VK_FRESH_HOME is set to the HOME made.
# Terminal descriptions in the caller's ~/.terminfo stay readable (through TERMINFO_DIRS), so
# the program still starts in a terminal only described there.
set -euo pipefail

dir="${1:?usage: fresh-home.sh DIR COMMAND [ARGS...]}"
shift
[[ $# -gt 0 ]] || { echo "usage: fresh-home.sh DIR COMMAND [ARGS...]" >&2; exit 2; }

for arg in "$@"; do
  if [[ "$arg" == --gtest_filter=* ]]; then
    name="${arg#--gtest_filter=}"
    name="${name//[^A-Za-z0-9._-]/_}"
    dir="$dir/${name:0:200}"
  fi
done

home="$dir/home"
case "$home" in
  /*) ;;
  *) home="$PWD/$home" ;;
esac
if [[ -e "$home" || -L "$home" ]]; then
  chmod -R u+rwX "$home" 2>/dev/null || true
  rm -rf -- "$home"
fi
mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache"

if [[ -n "${HOME:-}" && -d "$HOME/.terminfo" ]]; then
  # An empty entry, last, stands for the system's own folders.
  export TERMINFO_DIRS="$HOME/.terminfo:${TERMINFO_DIRS:-}"
fi
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config"
export XDG_DATA_HOME="$home/.local/share"
export XDG_STATE_HOME="$home/.local/state"
export XDG_CACHE_HOME="$home/.cache"
export VK_FRESH_HOME="$home"
exec "$@"
