#!/usr/bin/env bash
# Removes what `make install` put in place, and nothing else.
#
#   uninstall.sh --record BUILD_DIR DESTDIR PREFIX   (run by make install, after cmake --install)
#       keeps the list of files that install put in place (cmake's install_manifest.txt) in
#       BUILD_DIR/installed/, one record for each DESTDIR ("" is the real root); a later install
#       into the same DESTDIR replaces its record.
#   uninstall.sh BUILD_DIR DESTDIR [PREFIX]           (make uninstall)
#       removes the files of the record of that DESTDIR, below DESTDIR, and the program's own
#       folders (share/veskaro, share/doc/veskaro) once they are empty, then the record. When
#       nothing was installed into DESTDIR from BUILD_DIR, or PREFIX is given and that install
#       was under another prefix, it removes nothing, says so and exits 1 — it never falls back
#       on another DESTDIR.
# DESTDIR is taken as cmake takes it, relative to the current folder; a relative one and its
# absolute form are the same DESTDIR.
set -euo pipefail

usage() {
  echo "usage: uninstall.sh --record BUILD_DIR DESTDIR PREFIX | uninstall.sh BUILD_DIR DESTDIR [PREFIX]" >&2
  exit 2
}

# root DESTDIR: the absolute form of DESTDIR, "" for none or /.
root() {
  [[ -z "$1" ]] && return 0
  local r
  r="$(realpath -m -- "$1")"
  [[ "$r" == / ]] || printf '%s' "$r"
}
# shown ROOT: a root for messages.
shown() { [[ -n "$1" ]] && printf 'DESTDIR=%s' "$1" || printf 'the root (no DESTDIR)'; }
# record_of ROOT: the record folder of ROOT.
record_of() { printf '%s/installed/%s' "$build" "$(printf '%s' "$1" | sha256sum | cut -c1-16)"; }

record=no
if [[ "${1:-}" == --record ]]; then
  record=yes
  shift
  [[ $# == 3 ]] || usage
elif [[ $# != 2 && $# != 3 ]]; then
  usage
fi
build="$1"
destdir="$(root "$2")"
prefix="${3:-}"
here="$(record_of "$destdir")"

if [[ $record == yes ]]; then
  [[ -f "$build/install_manifest.txt" ]] || { echo "uninstall.sh: $build/install_manifest.txt is missing" >&2; exit 1; }
  mkdir -p "$here"
  cp "$build/install_manifest.txt" "$here/files"
  printf '%s\n' "$destdir" >"$here/destdir"
  printf '%s\n' "$prefix" >"$here/prefix"
  echo "recorded for make uninstall: $(grep -c "" "$here/files") files, prefix $prefix, $(shown "$destdir")"
  exit 0
fi

if [[ ! -f "$here/files" ]]; then
  echo "uninstall: nothing was installed into $(shown "$destdir") from $build; nothing removed." >&2
  others=()
  for d in "$build"/installed/*/destdir; do
    [[ -f "$d" ]] && others+=("$(shown "$(cat "$d")") (PREFIX=$(cat "$(dirname "$d")/prefix"))")
  done
  if ((${#others[@]} > 0)); then
    echo "uninstall: installs recorded in $build:" >&2
    printf '  %s\n' "${others[@]}" >&2
  fi
  exit 1
fi
recorded_prefix="$(cat "$here/prefix")"
if [[ -n "$prefix" && "$(realpath -m -- "$prefix")" != "$(realpath -m -- "$recorded_prefix")" ]]; then
  echo "uninstall: the install into $(shown "$destdir") was under PREFIX=$recorded_prefix, not $prefix; nothing removed." >&2
  exit 1
fi

dirs=()
while IFS= read -r file || [[ -n "$file" ]]; do
  [[ -n "$file" ]] || continue
  path="$destdir$file"
  if [[ -e "$path" || -L "$path" ]]; then
    rm -f -- "$path"
    echo "removed $path"
  fi
  case "$file" in
    */share/veskaro/* | */share/doc/veskaro/*) dirs+=("$(dirname -- "$path")") ;;
  esac
done <"$here/files"
for dir in "${dirs[@]}"; do
  rmdir --ignore-fail-on-non-empty -- "$dir" 2>/dev/null || true
done
rm -rf -- "$here"
rmdir "$build/installed" 2>/dev/null || true
