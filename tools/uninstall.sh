#!/usr/bin/env bash
# Removes what `make install` put in place, as its manifest lists it (below DESTDIR when one is
# given), and the program's own folders (share/veskaro, share/doc/veskaro) once they are empty.
# Nothing else is touched.
set -euo pipefail
manifest=${1:?usage: uninstall.sh INSTALL_MANIFEST [DESTDIR]}
destdir=${2:-}
dirs=()
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  path="$destdir$file"
  if [ -e "$path" ] || [ -L "$path" ]; then
    rm -f -- "$path"
    echo "removed $path"
  fi
  case "$file" in
    */share/veskaro/* | */share/doc/veskaro/*) dirs+=("$(dirname -- "$path")") ;;
  esac
done <"$manifest"
for dir in "${dirs[@]}"; do
  rmdir --ignore-fail-on-non-empty -- "$dir" 2>/dev/null || true
done
