#!/usr/bin/env bash
# check-xp-imports.sh on small i686 fixtures: a program importing a function of Vista or later
# fails it, naming the function; one importing only XP's functions passes. And the XP list names
# none of the later functions that the shipped code looks up at run time.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$root/scripts/check-xp-imports.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

fixture() { # <name> <statement>
  printf '#include <windows.h>\nint main(void) { %s return 0; }\n' "$2" >"$work/$1.c"
  i686-w64-mingw32-gcc-win32 -D_WIN32_WINNT=0x0600 -O1 -o "$work/$1.exe" "$work/$1.c"
}

fixture later 'volatile ULONGLONG t = GetTickCount64(); (void)t;'
fixture xp 'volatile DWORD t = GetTickCount(); (void)t;'

if "$check" "$work/later.exe" 2>"$work/later.err"; then fail "a program importing GetTickCount64 passed"; fi
grep -q 'kernel32.dll GetTickCount64' "$work/later.err" || fail "the failure does not name GetTickCount64: $(cat "$work/later.err")"
"$check" "$work/xp.exe" >/dev/null || fail "a program importing only XP's functions failed"
if "$check" "$work/missing.exe" 2>/dev/null; then fail "a missing file passed"; fi
if "$check" "$work/xp.c" 2>/dev/null; then fail "a file that is no program passed"; fi

for later in GetTickCount64 SetFileInformationByHandle SetDefaultDllDirectories AddDllDirectory RegDeleteKeyExW \
             InitOnceExecuteOnce InitializeSRWLock SleepConditionVariableCS GetFileInformationByHandleEx \
             SetProcessDPIAware SetProcessDpiAwareness GetDpiForMonitor GetDpiForWindow SetThreadErrorMode; do
  if grep -qE "^[a-z0-9]+\.dll $later\$" "$root/scripts/xp-sp3-exports.txt"; then
    fail "the XP list names $later, which came with a later Windows"
  fi
done
echo "check-xp-imports: all cases behave"
