#!/usr/bin/env bash
# Runs one Windows program under wine64 inside the environment that wine-env.sh started
# (SETUPKIT_WINE_DIR). Used as CMake's cross-compiling emulator for the win64 build.
set -euo pipefail
dir=${SETUPKIT_WINE_DIR:?SETUPKIT_WINE_DIR names the directory given to wine-env.sh start}
export WINEPREFIX=$dir/prefix WINEDEBUG=${WINEDEBUG:--all} WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# SETUPKIT_WINE_LOCALE runs the programs in another locale (en_US.UTF-8: a Western system, code page 1252).
export LC_ALL=${SETUPKIT_WINE_LOCALE:-zh_CN.UTF-8}
[ -s "$dir/display" ] && export DISPLAY=:$(cat "$dir/display")
exec /usr/lib/wine/wine64 "$@"
