#!/usr/bin/env bash
# Takes the README's pictures of the program in a real xterm under a virtual X server: the menu
# with the " Löschen " pull-down, a delete run with its tree view and the question about a file,
# the setup dialog, the viewer in hexadecimal display and the help window. The program runs on a
# fresh demo drive (tools/demo-tree.sh), with a home of its own in BUILD_DIR/screenshots-home
# (tools/fresh-home.sh), so that its delete run writes no journal to the caller's.
# Needs xvfb-run, xauth, xterm, xdotool, ImageMagick and the font DejaVu Sans Mono (packages
# xvfb xauth xterm xdotool imagemagick fonts-dejavu-core).
# Usage: tools/screenshots.sh [BUILD_DIR [OUTPUT_DIR]]   (default: build doc/screenshots)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
out="${2:-$here/../doc/screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
[[ -x "$build/veskaro" ]] || { echo "screenshots: $build/veskaro is missing" >&2; exit 1; }

if [[ -z "${VK_SCREENSHOTS_INNER:-}" ]]; then
  VK_SCREENSHOTS_INNER=1 exec "$here/fresh-home.sh" "$build/screenshots-home" \
    xvfb-run -a -s "-screen 0 1400x1000x24" bash "$0" "$build" "$out"
fi

work="$(mktemp -d)"
trap 'kill "${xterm_pid:-0}" 2>/dev/null; chmod -R u+w "$work"; rm -rf "$work"' EXIT

# shot NAME ROWS KEYS...: starts the program in an xterm of 80 x ROWS on a fresh demo drive,
# presses the keys (xdotool names; "wait" pauses a second), and saves the window as NAME.png.
shot() {
  local name="$1" rows="$2" window="" key
  shift 2
  "$here/demo-tree.sh" "$work/demo" >/dev/null
  xterm -geometry "80x$rows+0+0" -fa "DejaVu Sans Mono" -fs 12 -bg black -fg "#AAAAAA" \
    -title veskaro -e "$build/veskaro" --drive "C=$work/demo" &
  xterm_pid=$!
  for _ in $(seq 1 50); do
    window="$(xdotool search --pid "$xterm_pid" 2>/dev/null | tail -1)" && [[ -n "$window" ]] && break
    sleep 0.1
  done
  [[ -n "$window" ]] || { echo "screenshots: no xterm window" >&2; exit 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 1.5
  for key in "$@"; do
    if [[ "$key" == wait ]]; then
      sleep 1
    else
      xdotool key --window "$window" "$key"
      sleep 0.4
    fi
  done
  sleep 1
  import -window "$window" "$out/$name.png"
  kill "$xterm_pid" 2>/dev/null
  wait "$xterm_pid" 2>/dev/null || true
  echo "screenshots: $out/$name.png"
}

shot menu 25 Down Down Down
shot run 25 Down Down Down Return Return wait
shot setup 28 alt+u k
shot viewer 25 Down Down Down Return Return wait z wait alt+h
shot help 28 F1
