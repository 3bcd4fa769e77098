#!/usr/bin/env bash
# Checks what we ship: each setup.exe and uninstall.exe is a GUI program of its architecture with our manifest
# (as invoker, common controls 6, DPI aware per monitor with the system DPI as fallback, no declared
# OS compatibility) and no DLL beyond those of Windows itself; everything shipped for i686 imports
# only what Windows XP SP3 exports; each mkpackage.exe is a console program of its architecture
# with no DLL beyond those of Windows (crypt32 included: it reads signatures with it).
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "check-dist: $*" >&2; exit 1; }

# check_headers EXE FORMAT TRIPLE SUBSYSTEM [DLL...]: the architecture, the subsystem, and only DLLs
# that Windows itself protects (nothing looked up beside the program), or else those named.
check_headers() {
  local exe=$1 format=$2 triple=$3 subsystem=$4
  local more=""
  [ $# -le 4 ] || more=$(shift 4; printf '|%s' "$@")
  [ -f "$exe" ] || fail "$exe is missing"
  local headers; headers=$($triple-objdump -p "$exe")
  grep -q "file format $format" <<<"$headers" || fail "$exe is not $format"
  grep -q "Subsystem.*($subsystem)" <<<"$headers" || fail "$exe is not a $subsystem program"
  local foreign
  foreign=$(grep 'DLL Name:' <<<"$headers" | awk '{print tolower($3)}' |
    grep -vxE "(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|comctl32|comdlg32|msvcrt|winmm|shlwapi|version|uxtheme|api-ms-win-[a-z0-9-]+$more)\.dll" || true)
  [ -z "$foreign" ] || fail "$exe imports DLLs that are not the system's: $foreign"
}

check_exe() {
  local exe=$1 format=$2 triple=$3
  check_headers "$exe" "$format" "$triple" "Windows GUI"
  # The manifest is stored as plain text inside the resource section.
  for needle in 'level="asInvoker"' 'Microsoft.Windows.Common-Controls" version="6.0.0.0"' '<dpiAware' \
    '>PerMonitorV2, System</dpiAwareness>'; do
    grep -aq -- "$needle" "$exe" || fail "$exe: manifest lacks $needle"
  done
  if grep -aq 'supportedOS' "$exe"; then fail "$exe: manifest declares OS compatibility"; fi
  echo "ok: $exe ($format, GUI, manifest)"
}

for program in setup uninstall; do
  check_exe dist/win32/$program.exe pei-i386 i686-w64-mingw32
  check_exe dist/win64/$program.exe pei-x86-64 x86_64-w64-mingw32
done
# The shipped build's floor is Windows XP SP3, whose loader refuses a file importing anything later.
scripts/check-xp-imports.sh dist/win32/setup.exe dist/win32/uninstall.exe dist/win32/quzip.dll dist/win32/player.dll
# The package builder for Windows: a console program. It is a publisher's build tool, kept in a
# tools folder of its own, not run from a download folder: crypt32 may load as the system finds it.
check_headers dist/win32/mkpackage.exe pei-i386 i686-w64-mingw32 "Windows CUI" crypt32 && echo "ok: dist/win32/mkpackage.exe (console)"
check_headers dist/win64/mkpackage.exe pei-x86-64 x86_64-w64-mingw32 "Windows CUI" crypt32 && echo "ok: dist/win64/mkpackage.exe (console)"
