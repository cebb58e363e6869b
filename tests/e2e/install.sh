#!/usr/bin/env bash
# The installed program: `cmake --install` into a staging root with prefix /usr puts exactly the
# expected files there; the program started from there by an unprivileged user with a fresh
# HOME shows its help window, saves its setup into ~/.config/veskaro/VESKARO.CFG and loads it at
# the next start, and runs unattended; the uninstall step (tools/uninstall.sh, as make install
# and make uninstall run it) removes from the DESTDIR it is given, or refuses, and leaves none of
# the files of that install. The Debian package (when cpack and dpkg-deb are there) holds the
# same files and, unpacked into a root of its own, runs the same way.
# Usage: install.sh BUILD_DIR
set -uo pipefail

build="${1:?usage: install.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"  # absolute: some steps run from other folders
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib/terminal.bash"
begin install "install: "
chmod 0755 "$work"

expected="/usr/bin/veskaro
/usr/share/doc/veskaro/LICENSE
/usr/share/doc/veskaro/README.md
/usr/share/man/man1/veskaro.1
/usr/share/veskaro/VESKARO.DRV
/usr/share/veskaro/VESKARO.HLP"

# The files below a root, as absolute paths inside it.
files_in() { (cd "$1" && find . -type f -o -type l | sed 's|^\.||' | sort); }

# as_user COMMAND...: as user nobody when running as root, else as oneself; HOME is $work/home.
# SHELL is set because tmux otherwise starts its commands with the user's login shell, which for
# nobody is nologin.
mkdir -p "$work/home"
if [[ $(id -u) == 0 ]]; then
  chown 65534:65534 "$work/home"
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work/home" SHELL=/bin/sh "$@"; }
else
  as_user() { env HOME="$work/home" SHELL=/bin/sh "$@"; }
fi
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME  # the fresh HOME's defaults

# try_installed ROOT NAME: the checks of the program installed under ROOT/usr.
try_installed() {
  local root="$1" name="$2" program="$1/usr/bin/veskaro" tsock="vk-install-user-$$"
  rm -rf "$work/home/.config" "$work/tree"
  mkdir -p "$work/tree"
  echo old >"$work/tree/A.BAK"
  chmod -R a+rwX "$work/tree"
  utmux() { as_user tmux -L "$tsock" -f /dev/null "$@"; }
  user_pane() { pane="$(utmux capture-pane -p -t "$1" 2>/dev/null)"; }
  wait_user() {
    local session="$1" text="$2" tries
    for tries in $(seq 1 100); do
      user_pane "$session"
      [[ "$pane" == *"$text"* ]] && return 0
      sleep 0.1
    done
    return 1
  }

  # Help window, then "Setup sichern" through the menu.
  utmux new-session -d -s one -x 80 -y 25 "'$program' --drive 'C=$work/tree'; sleep 5"
  wait_user one "Statusbericht" || fail "$name: the program did not start"
  utmux send-keys -t one F1
  wait_user one "Menü Löschen" || fail "$name: F1 shows no help window"
  utmux send-keys -t one Escape
  sleep 0.3
  utmux send-keys -t one M-u
  sleep 0.3
  utmux send-keys -t one s
  wait_user one "gesichert" || fail "$name: saving the setup shows no notice"
  sleep 1.5
  check "$name: the setup is saved in ~/.config/veskaro" \
    test "$(stat -c %s "$work/home/.config/veskaro/VESKARO.CFG" 2>/dev/null)" = 127
  utmux send-keys -t one Escape
  sleep 0.2
  utmux send-keys -t one Escape
  sleep 0.5
  utmux kill-server 2>/dev/null

  # The next start loads it: the setup dialog says so.
  utmux new-session -d -s two -x 80 -y 25 "'$program' --drive 'C=$work/tree'; sleep 5"
  wait_user two "Statusbericht" || fail "$name: the program did not start again"
  utmux send-keys -t two M-u
  sleep 0.3
  utmux send-keys -t two k
  wait_user two "Setupdatei: wurde geladen" || fail "$name: the saved setup is not loaded"
  utmux kill-server 2>/dev/null

  # Unattended without a terminal: the asking rule's file is found and kept.
  local out
  out="$(as_user "$program" --drive "C=$work/tree" C: AUTO </dev/null 2>&1)"
  check "$name: an unattended run ends well" test $? -eq 0
  check "$name: the unattended run counts the file" grep -q "Dateien : 1 " <<<"$out"
  check "$name: the file asked about stays" test -f "$work/tree/A.BAK"
}

# install_into ROOT PREFIX: make install's steps, into ROOT.
uninstall="$here/../../tools/uninstall.sh"
install_into() {
  DESTDIR="$1" cmake --install "$build" --prefix "$2" >/dev/null &&
    "$uninstall" --record "$build" "$1" "$2" >/dev/null
}

# Installed with cmake into a staging root, and into a second one.
install_into "$work/root" /usr
check "the installation holds exactly the expected files" \
  test "$(files_in "$work/root")" = "$expected"
install_into "$work/other" /usr
try_installed "$work/root" "installed"

# With a home nobody may write to, the installed program still shows its help (read from the
# data folder); only saving the setup fails.
mkdir -p "$work/rohome" && chmod 0555 "$work/rohome"
rosock="vk-install-ro-$$"
rotmux() { as_user env HOME="$work/rohome" tmux -L "$rosock" -f /dev/null "$@"; }
rotmux new-session -d -s ro -x 80 -y 25 "'$work/root/usr/bin/veskaro' --drive 'C=$work/tree'; sleep 5"
ro_seen() {
  local tries
  for tries in $(seq 1 100); do
    [[ "$(rotmux capture-pane -p -t ro 2>/dev/null)" == *"$1"* ]] && return 0
    sleep 0.1
  done
  return 1
}
ro_seen "Statusbericht" || fail "unwritable home: the program did not start"
rotmux send-keys -t ro F1
ro_seen "Menü Löschen" || fail "unwritable home: F1 shows no help window"
rotmux kill-server 2>/dev/null

# Uninstalling from a root nothing was installed into, or with another prefix, refuses and
# removes nothing anywhere; from the second root it leaves the first alone.
"$uninstall" "$build" "$work/nowhere" >/dev/null 2>&1
check "uninstalling from a root without an install fails" test $? -eq 1
"$uninstall" "$build" "$work/other" /usr/local >/dev/null 2>&1
check "uninstalling with another prefix fails" test $? -eq 1
check "a refused uninstall removes nothing" \
  test "$(files_in "$work/root")" = "$expected" -a "$(files_in "$work/other")" = "$expected"
"$uninstall" "$build" "$work/other/" /usr >/dev/null
check "uninstalling from the second root empties it" test -z "$(files_in "$work/other")"
check "and leaves the first alone" test "$(files_in "$work/root")" = "$expected"
(cd "$work" && "$uninstall" "$build" root) >/dev/null
check "uninstalling leaves none of the files" test -z "$(files_in "$work/root")"
"$uninstall" "$build" "$work/root" >/dev/null 2>&1
check "a second uninstall finds nothing to remove" test $? -eq 1

# The Debian package.
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  (cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null 2>&1)
  deb="$(ls "$work"/deb/veskaro_*.deb 2>/dev/null | head -1)"
  if [[ -n "$deb" ]]; then
    listed="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\.||' | sort)"
    check "the package holds the same files" test "$listed" = "$expected"
    dpkg -x "$deb" "$work/unpacked"
    chmod 0755 "$work/unpacked"
    try_installed "$work/unpacked" "unpacked package"
  else
    fail "cpack made no package"
  fi
else
  echo "install: the package part is skipped (cpack, dpkg-deb or dpkg-shlibdeps missing)"
fi

finish
