#!/usr/bin/env bash
# Fails when an i686 program or library imports a function that Windows XP SP3 does not export:
# the loader of XP refuses such a file before any of its code runs. The functions allowed are
# those listed in scripts/xp-sp3-exports.txt (how that list is kept is said at its top); a
# function of a later Windows must be looked up at run time instead (src/platform/LaterWindows.h).
#
# Usage: scripts/check-xp-imports.sh <file>...
set -euo pipefail
list="$(dirname "$0")/xp-sp3-exports.txt"
[ $# -gt 0 ] || { echo "usage: $0 <file>..." >&2; exit 2; }

# "dll function" for each import, the DLL in lower case; an import by ordinal shows as "#<n>".
imports_of() {
  i686-w64-mingw32-objdump -p "$1" | awk '
    /^\tDLL Name:/ { dll = tolower($3); next }
    /^\tvma:/ { next }
    dll != "" && /^\t[0-9a-f]+\t/ {
      if (NF >= 3) print dll, $3; else print dll, "#" $2
      next
    }
    { dll = "" }'
}

allowed=$(grep -v '^#' "$list" | awk 'NF == 2 { print tolower($1), $2 }' | sort -u)
status=0
for file in "$@"; do
  [ -f "$file" ] || { echo "check-xp-imports: $file is missing" >&2; status=1; continue; }
  i686-w64-mingw32-objdump -f "$file" | grep -q 'file format pei-i386' ||
    { echo "check-xp-imports: $file is not an i686 program or library" >&2; status=1; continue; }
  imported=$(imports_of "$file" | sort -u)
  [ -n "$imported" ] || { echo "check-xp-imports: $file: no import table found" >&2; status=1; continue; }
  unknown=$(comm -23 <(echo "$imported") <(echo "$allowed"))
  if [ -n "$unknown" ]; then
    echo "check-xp-imports: $file imports what Windows XP SP3 does not export (not in $list):" >&2
    sed 's/^/  /' <<<"$unknown" >&2
    status=1
  else
    echo "ok: $file ($(wc -l <<<"$imported") imports, all exported by Windows XP SP3)"
  fi
done
exit $status
