#!/usr/bin/env bash
# check-exports.sh <objdump> <dll> <export>...
# The program looks the helper libraries' exports up by their plain names, so each must appear
# undecorated ("StartPlay", never "StartPlay@12"), and a library must need no mingw runtime DLL.
# Exits 77 (skipped) when the library has not been built.
set -euo pipefail
objdump=$1 dll=$2
shift 2
[ -f "$dll" ] || { echo "skipped: $dll not built"; exit 77; }
headers=$("$objdump" -p "$dll")
table=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers")
for name in "$@"; do
  grep -Eq "^\s*\[ *[0-9]+\] $name\$" <<<"$table" || { echo "$dll: no export named $name"; echo "$table"; exit 1; }
done
if grep -q '@' <<<"$table"; then echo "$dll: decorated export names"; echo "$table"; exit 1; fi
if grep -iE 'DLL Name: (libstdc|libgcc|libwinpthread)' <<<"$headers"; then echo "$dll needs mingw DLLs"; exit 1; fi
echo "ok: $dll exports $*"
