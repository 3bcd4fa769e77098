#!/usr/bin/env bash
# The Wine environment of one test run: a fresh private prefix, a virtual display and a
# persistent wineserver, so that each test process starts in a fraction of a second.
#   wine-env.sh start <dir>   create <dir>/prefix, start Xvfb and the server
#   wine-env.sh stop <dir>    stop the server and the display
# SETUPKIT_SCREEN sets the virtual screen (default 1024x768x24).
# Every child's standard streams are detached: a server holding CTest's pipes makes it hang.
set -euo pipefail
cmd=${1:?start or stop}
dir=$(mkdir -p "${2:?directory}" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=$dir/prefix WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# SETUPKIT_WINE_LOCALE runs the programs in another locale (en_US.UTF-8: a Western system, code page 1252).
export LC_ALL=${SETUPKIT_WINE_LOCALE:-zh_CN.UTF-8}
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

quiet() { "$@" </dev/null >/dev/null 2>&1; }

stop() {
  if [ -d "$WINEPREFIX" ]; then
    quiet "$WINESERVER" -k || true
    quiet "$WINESERVER" -w || true
  fi
  if [ -f "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
    rm -f "$dir/xvfb.pid" "$dir/display"
  fi
}

start_display() {
  rm -f "$dir/display"
  setsid Xvfb -displayfd 3 -screen 0 "${SETUPKIT_SCREEN:-1024x768x24}" -nolisten tcp 3>"$dir/display" </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
}

# A new prefix links Desktop, Documents... to $HOME: make them real folders inside the prefix.
unlink_home_folders() {
  local d
  for d in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$d" ]; then rm "$d"; mkdir -p "$d"; fi
  done
}

start() {
  stop
  rm -rf "$WINEPREFIX"
  start_display
  export DISPLAY=:$(cat "$dir/display")
  quiet "$WINE" wineboot -i
  quiet "$WINESERVER" -w
  unlink_home_folders
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  local reg=$here/wine-defaults.reg
  quiet "$WINE" regedit "Z:${reg//\//\\}"
  quiet "$WINESERVER" -w
  quiet "$WINESERVER" -p
  quiet "$WINE" wineboot
}

case $cmd in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop <dir>" >&2; exit 2 ;;
esac
