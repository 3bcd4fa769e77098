#!/usr/bin/env bash
# mkpackage.exe under wine64, against the Linux build: the example product, copied to a folder
# with a Chinese name, gives the same package bytes (appended with zlib, side file with QuZip)
# and the same inspect report; and a package it builds from Chinese-named sources installs.
#   mkpackage-windows.sh MKPACKAGE_EXE HOST_MKPACKAGE DIST EXAMPLES WORK
set -euo pipefail
exe=$1 host=$2 dist=$3 examples=$4 work=$5
[ -x "$host" ] || { echo "no $host: build the host-release preset first" >&2; exit 1; }
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
windows() { "$root/scripts/wine-run.sh" "$exe" "$@"; }
on_z() { echo "Z:$1"; } # a Unix path as Wine's drive Z: shows it

rm -rf "$work"
mkdir -p "$work"
project="$work/演示 项目"
cp -r "$examples/demo" "$project"

for variant in "appended 1 setup.exe" "side-file 2 ."; do
  read -r carrier mode name <<<"$variant"
  linux="$work/linux-$carrier" ours="$work/输出-$carrier"
  "$host" build "$project/demo.json" --dist "$dist" --carrier "$carrier" --compression "$mode" \
    -o "$linux/$name" --quiet >/dev/null
  windows build "$(on_z "$project/demo.json")" --dist "$(on_z "$dist")" --carrier "$carrier" --compression "$mode" \
    -o "$(on_z "$ours/$name")" --jobs 3 >"$work/build-$carrier.log" 2>&1 || { cat "$work/build-$carrier.log" >&2; fail "mkpackage.exe build"; }
  grep -q "compressing 9 files" "$work/build-$carrier.log" || fail "no progress lines: $(cat "$work/build-$carrier.log")"
  diff -r "$linux" "$ours" >/dev/null || fail "$carrier, mode $mode: mkpackage.exe wrote other bytes than the Linux build"
  "$host" inspect "$linux/setup.exe" >"$work/inspect-linux.json"
  windows inspect "$(on_z "$ours/setup.exe")" | tr -d '\r' >"$work/inspect-windows.json"
  cmp -s "$work/inspect-linux.json" "$work/inspect-windows.json" || fail "$carrier: inspect reports differ"
  echo "ok: $carrier, mode $mode: same bytes, same report"
done

# A package of Chinese-named sources, built in and installed from a Chinese-named folder.
sources="$work/源文件"
mkdir -p "$sources/文档"
printf '中文说明\r\n' | iconv -f UTF-8 -t GBK >"$sources/文档/说明.txt"
head -c 300000 "$exe" >"$sources/程序.bin"
cat >"$sources/项目.json" <<'JSON'
{
  "product_code": "7A1C3E5B-2D4F-4A6B-8C9D-0E1F2A3B4C5D",
  "files": [
    {"source": "文档/说明.txt", "target": "指定安装位置\\C:\\mkpackage 测试\\文档"},
    {"source": "程序.bin", "target": "指定安装位置\\C:\\mkpackage 测试"}
  ],
  "settings": {"general": {"产品名称": "测试"}, "compile": {"卸载程序": false}}
}
JSON
windows build "$(on_z "$sources/项目.json")" --dist "$(on_z "$dist")" -o "$(on_z "$work/安装包/setup.exe")" --quiet >/dev/null
drive_c=${SETUPKIT_WINE_DIR:?}/prefix/drive_c
rm -rf "$drive_c/mkpackage 测试"
timeout 120 "$root/scripts/wine-run.sh" "$work/安装包/setup.exe" -1 </dev/null >/dev/null 2>&1 || fail "setup.exe ended with an error"
cmp -s "$sources/文档/说明.txt" "$drive_c/mkpackage 测试/文档/说明.txt" || fail "说明.txt was not installed as packaged"
cmp -s "$sources/程序.bin" "$drive_c/mkpackage 测试/程序.bin" || fail "程序.bin was not installed as packaged"
rm -rf "$drive_c/mkpackage 测试"
echo "ok: the package mkpackage.exe built installs"
