#!/usr/bin/env bash
# A full disk, for real: a small tmpfs mounted here and mapped as drive Q: of the Wine prefix
# (through its dosdevices folder), installed onto with setup.exe /S.
#  - room: a package larger than the drive ends before anything is written, with exit code 1;
#  - undo: a drive with room for the bytes but for one file fewer than the run makes (its inodes
#    run out), so that the last file of the run, the uninstall log, finds the disk full after
#    the files, the registry value, the shortcut, the uninstaller and the Uninstall key were
#    written: exit code 1, the drive empty again, and none of the rest left.
# Mounting needs root: where it is refused, the test says so and is skipped (the in-process
# tests fail a write at a chosen point instead).
#   full-disk-test.sh MKPACKAGE DIST FIXTURE WORK
set -euo pipefail
mkpackage=$1 dist=$2 fixture=$3 work=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=${SETUPKIT_WINE_DIR:?}/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }
windows() { "$root/scripts/wine-run.sh" "$@"; }

rm -rf "$work"
mkdir -p "$work/mnt"
mnt=$work/mnt drive=$prefix/dosdevices/q:
cleanup() { rm -f "$drive"; mountpoint -q "$mnt" && umount "$mnt"; }
trap cleanup EXIT

cp -r "$fixture" "$work/project"
"$mkpackage" build "$work/project/project.json" --dist "$dist" -o "$work/small/setup.exe" --quiet >/dev/null
head -c $((3 * 1024 * 1024)) /dev/urandom >"$work/project/payload/big.bin"
python3 - "$work/project/project.json" <<'PY'
import json, sys
path = sys.argv[1]
project = json.load(open(path, encoding="utf-8"))
project["files"].append({"source": "payload/big.bin", "target": "操作系统\\默认安装文件夹"})
json.dump(project, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
"$mkpackage" build "$work/project/project.json" --dist "$dist" -o "$work/large/setup.exe" --quiet >/dev/null

# mount_drive OPTIONS: a fresh tmpfs as Q:
mount_drive() {
  mountpoint -q "$mnt" && umount "$mnt"
  if ! mount -t tmpfs -o "$1" tmpfs "$mnt" 2>"$work/mount.err"; then
    echo "SKIP: mounting a tmpfs was refused ($(cat "$work/mount.err")); the in-process tests stand in with a failing write"
    exit 77
  fi
  ln -sfn "$mnt" "$drive"
}
# install PACKAGE: its exit code
install() {
  local rc=0
  windows "$1" /S "/LOG=Z:$work/$(basename "$(dirname "$1")").log" '/D=Q:\满盘测试' </dev/null >/dev/null 2>&1 || rc=$?
  echo "$rc"
}
leftovers() { find "$mnt" -mindepth 1; }
query() { windows reg query "$@" >/dev/null 2>&1; }

mount_drive size=1m
rc=$(install "$work/large/setup.exe")
[ "$rc" = 1 ] || fail "a package larger than the drive: exit code $rc, not 1"
[ -z "$(leftovers)" ] || fail "written before the room check: $(leftovers)"
grep -q "Not enough room on drive Q" "$work/large.log" || fail "the log does not say why: $(cat "$work/large.log")"

# The folder, three files and the uninstaller fit: the log is one file too many.
mount_drive size=8m,nr_inodes=6
rc=$(install "$work/small/setup.exe")
[ "$rc" = 1 ] || fail "a full disk: exit code $rc, not 1"
grep -q "Undone" "$work/small.log" || fail "nothing was undone: $(cat "$work/small.log")"
grep -q "Uninstall record.*list of programs" "$work/small.log" || fail "the run failed before its end: $(cat "$work/small.log")"
[ -z "$(leftovers)" ] || fail "left on the drive: $(leftovers)"
! query 'HKCU\Software\SetupKit Full Disk' || fail "the registry key stayed"
! query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\7A0B1C2D-3E4F-4051-8263-748596A7B8C9' /reg:32 ||
  fail "the Uninstall key stayed"
[ -z "$(find "$prefix/drive_c" -name '满盘测试*' -o -name '卸载满盘测试*')" ] ||
  fail "a shortcut stayed: $(find "$prefix/drive_c" -name '*满盘测试*')"
echo "a full disk ends the run with 1 and leaves nothing"
