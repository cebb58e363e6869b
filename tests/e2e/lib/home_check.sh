#!/usr/bin/env bash
# That a whole test run leaves the caller's own home alone. CTest runs `record` before every
# other test and `compare` after all of them (a fixture that every test requires); `compare`
# fails when, in between, anything changed that the program could write in a home:
#   - its setup folder, its journals and the home trash — config/veskaro, state/veskaro and
#     data/Trash below ~/.config, ~/.local/state, ~/.local/share and below the XDG folders the
#     caller has set — and ~/HANDBUCH.TXT: every entry in them, its type, mode, size and time;
#   - any entry directly in the home that is newer than the record, except those that hold
#     the source tree, the build tree or the temporary folder, which may lie in the home.
# The home is VK_REAL_HOME when that is set, else HOME: the tests themselves run with homes of
# their own (tools/fresh-home.sh); these two steps alone see the caller's.
# Usage: home_check.sh record|compare STATE_DIR SOURCE_DIR BUILD_DIR
set -uo pipefail

mode="${1:?usage: home_check.sh record|compare STATE_DIR SOURCE_DIR BUILD_DIR}"
state="${2:?}"
source_dir="${3:?}"
build_dir="${4:?}"
home="${VK_REAL_HOME:-${HOME:-}}"
if [[ -z "$home" || "$home" != /* || ! -d "$home" ]]; then
  echo "home check: skipped, there is no home folder (HOME='${HOME:-}')"
  exit 0
fi
home="$(realpath -- "$home")"

places=()
add_place() {
  local path
  path="$(realpath -m -- "$1")"
  for known in "${places[@]}"; do [[ "$known" == "$path" ]] && return; done
  places+=("$path")
}
add_place "$home/.config/veskaro"
add_place "$home/.local/state/veskaro"
add_place "$home/.local/share/Trash"
add_place "$home/HANDBUCH.TXT"
[[ "${XDG_CONFIG_HOME:-}" == /* ]] && add_place "$XDG_CONFIG_HOME/veskaro"
[[ "${XDG_STATE_HOME:-}" == /* ]] && add_place "$XDG_STATE_HOME/veskaro"
[[ "${XDG_DATA_HOME:-}" == /* ]] && add_place "$XDG_DATA_HOME/Trash"

# snapshot: every entry of the places, one line each, or a line saying a place is not there.
snapshot() {
  local place
  for place in "${places[@]}"; do
    if [[ -e "$place" || -L "$place" ]]; then
      find "$place" -printf '%y %m %U %s %T@ %p -> %l\n' 2>&1 | LC_ALL=C sort
    else
      echo "absent $place"
    fi
  done
}

# The entries directly in the home that hold one of the folders a test run writes to by design.
allowed=()
for folder in "$source_dir" "$build_dir" "${TMPDIR:-/tmp}"; do
  folder="$(realpath -m -- "$folder")"
  if [[ "$folder" == "$home" ]]; then
    allowed+=("*")  # a home that is the tree itself: only the places above can be checked
  elif [[ "$folder" == "$home"/* ]]; then
    rest="${folder#"$home"/}"
    allowed+=("$home/${rest%%/*}")
  fi
done

case "$mode" in
  record)
    rm -rf -- "$state"
    mkdir -p -- "$state"
    printf '%s\n' "$home" >"$state/home"
    touch "$state/stamp"
    snapshot >"$state/before"
    echo "home check: $home recorded (${#places[@]} places)"
    ;;
  compare)
    [[ -f "$state/before" && -f "$state/stamp" ]] || {
      echo "home check: no record in $state (the recording step did not run)" >&2
      exit 1
    }
    if [[ "$(cat "$state/home")" != "$home" ]]; then
      echo "home check: the home is $home now, $(cat "$state/home") at the start" >&2
      exit 1
    fi
    failed=0
    snapshot >"$state/after"
    if ! diff -u "$state/before" "$state/after" >"$state/diff"; then
      echo "home check: the test run changed the program's places in $home:" >&2
      sed '1,2d' "$state/diff" >&2
      failed=1
    fi
    newer=()
    while IFS= read -r -d '' entry; do
      skip=no
      for a in "${allowed[@]}"; do
        [[ "$a" == "*" || "$entry" == "$a" ]] && skip=yes
      done
      [[ $skip == yes ]] || newer+=("$entry")
    done < <(find "$home" -mindepth 1 -maxdepth 1 -newer "$state/stamp" -print0)
    if ((${#newer[@]} > 0)); then
      echo "home check: changed in $home during the test run:" >&2
      printf '  %s\n' "${newer[@]}" >&2
      failed=1
    fi
    if ((failed)); then
      echo "home check: FAILED — a test wrote to the caller's home instead of its own" >&2
      exit 1
    fi
    echo "home check: $home unchanged"
    ;;
  *)
    echo "usage: home_check.sh record|compare STATE_DIR SOURCE_DIR BUILD_DIR" >&2
    exit 2
    ;;
esac
