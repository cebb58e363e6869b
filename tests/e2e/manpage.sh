#!/usr/bin/env bash
# The manual page: man formats it without a single warning, and it names every option that
# `veskaro --help` names, so the two cannot drift apart.
# Usage: manpage.sh BUILD_DIR
set -uo pipefail

build="${1:?usage: manpage.sh BUILD_DIR}"
page="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/man/veskaro.1"
command -v man >/dev/null || { echo "manpage: skipped, man is not installed (package man-db)"; exit 0; }

failures=0
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
if [[ -n "$warnings" ]]; then
  echo "manpage: man warns:" >&2
  echo "$warnings" >&2
  failures=$((failures + 1))
fi
text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | col -b)"
for option in $("$build/veskaro" --help | grep -o -E '(^| )--?[a-zA-Z][a-zA-Z0-9]*' | sort -u); do
  if ! grep -q -- "$option" <<<"$text"; then
    echo "manpage: the page does not name $option" >&2
    failures=$((failures + 1))
  fi
done
[[ $failures == 0 ]] && echo "manpage: passed" || exit 1
