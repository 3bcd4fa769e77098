#!/usr/bin/env bash
# mkpackage.exe under wine64, against the Linux build: the example product, copied to a folder
# with a Chinese name, gives the same package bytes (appended with zlib, side file with QuZip)
# and the same inspect report; a package it builds from Chinese-named sources installs; it names
# the signer of a package signed on Linux as the Linux build does; and it runs the signing tool
# (here a stand-in that notes how it was run) with every argument intact and the password in a
# file that is gone afterwards.
#   mkpackage-windows.sh MKPACKAGE_EXE HOST_MKPACKAGE DIST EXAMPLES WORK STAND_IN_SIGNER_DIR
set -euo pipefail
exe=$1 host=$2 dist=$3 examples=$4 work=$5 stand_in=$6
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

# A certificate whose names need escaping (comma, quotes, a leading '#', a '+' inside a value, an
# RDN of two values, which DER keeps sorted, spaces at both ends, a tab) and hold Chinese, with an
# attribute the readers know by number only, issued by a test authority: the Linux build reads
# the signature with OpenSSL, mkpackage.exe with the system's crypt32.
keys="$work/证书 目录"
mkdir -p "$keys"
(
  cd "$keys"
  printf 'oid_section = oids\n[ oids ]\nbuildTools = 1.3.6.1.4.1.99999.1\n[ req ]\ndistinguished_name = dn\n[ dn ]\n' >req.cnf
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 30 -utf8 \
    -subj '/CN=Setupkit 测试 CA/O=Setupkit' >/dev/null 2>&1
  openssl req -new -config req.cnf -newkey rsa:2048 -nodes -keyout key.pem -out request.csr -utf8 \
    -subj $'/C=CN/ST=北京/L=海淀\t区/O=示例软件, "Inc."/OU=#1 Tools\\+Build+OU=发布/CN= Setupkit Test Publisher /emailAddress=pub@example.com/buildTools=build tools' \
    >/dev/null 2>&1
  openssl x509 -req -in request.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 -out cert.pem >/dev/null 2>&1
) || fail "openssl could not make the test certificates"
"$host" build "$project/demo.json" --dist "$dist" --sign "$keys/cert.pem" --sign-key "$keys/key.pem" \
  -o "$work/signed/setup.exe" --quiet >/dev/null
"$host" inspect "$work/signed/setup.exe" >"$work/signed-linux.json"
windows inspect "$(on_z "$work/signed/setup.exe")" | tr -d '\r' >"$work/signed-windows.json"
python3 - "$work/signed-linux.json" <<'PY' || fail "the Linux build does not name the signer as expected"
import json, sys
report = json.load(open(sys.argv[1], encoding="utf-8"))
subject = ('C=CN,ST=北京,L=海淀\\09区,O=示例软件\\, \\"Inc.\\",OU=发布+OU=\\#1 Tools\\+Build,CN=\\ Setupkit Test Publisher\\ ,'
           'emailAddress=pub@example.com,1.3.6.1.4.1.99999.1=#0C0B6275696C6420746F6F6C73')
assert report["signature"]["subject"] == subject, report["signature"]
assert report["signature"]["issuer"] == "CN=Setupkit 测试 CA,O=Setupkit", report["signature"]
assert report["item_signers"]["uninstaller"]["subject"] == subject, report["item_signers"]
assert report["signature"]["valid"] and report["item_signers"]["uninstaller"]["valid"], report["signature"]
PY
cmp -s "$work/signed-linux.json" "$work/signed-windows.json" ||
  fail "signed: inspect reports differ: $(diff "$work/signed-linux.json" "$work/signed-windows.json")"
echo "ok: mkpackage.exe names the signer as the Linux build does"

# The same setup with one byte changed inside the package, and with one changed in the
# signature's last bytes: both builds find the signature broken, for the same reason.
python3 - "$work/signed/setup.exe" "$work/signed-linux.json" "$work/tampered" <<'PY'
import json, os, sys
data = open(sys.argv[1], "rb").read()
table = json.load(open(sys.argv[2], encoding="utf-8"))["signature"]["certificate_table"]["offset"]
end = table + 12 + (data[table + 10] << 8 | data[table + 11])
os.makedirs(sys.argv[3], exist_ok=True)
for name, at in (("package", table // 2), ("signature", end - 10)):
    changed = bytearray(data)
    changed[at] ^= 1
    open(os.path.join(sys.argv[3], name + ".exe"), "wb").write(changed)
PY
for tampered in package signature; do
  "$host" inspect "$work/tampered/$tampered.exe" >"$work/tampered-linux.json"
  windows inspect "$(on_z "$work/tampered/$tampered.exe")" | tr -d '\r' >"$work/tampered-windows.json"
  python3 -c 'import json, sys; s = json.load(open(sys.argv[1]))["signature"]; assert not s["valid"], s' \
    "$work/tampered-linux.json" || fail "$tampered: a changed setup reads as validly signed"
  cmp -s "$work/tampered-linux.json" "$work/tampered-windows.json" ||
    fail "$tampered: inspect reports differ: $(diff "$work/tampered-linux.json" "$work/tampered-windows.json")"
done
echo "ok: a setup changed after signing reads as such in both builds"

# Signing from mkpackage.exe, through the stand-in found on PATH; an argument of each kind that
# quoting must keep intact, and a password from the environment.
log="$work/signer.log"
signed="$work/签名 输出"
description='Demo \"Setup" \ 2.0\'
password='pass "word" 密码 \'
rm -f "$log"
sign=(--sign "$(on_z "$keys/cert.pem")" --sign-key "$(on_z "$keys/key.pem")" --sign-password-env DEMO_SIGN_PASSWORD
  --sign-description "$description")
# A decoy in the project's folder, which a relative PATH entry names, is not run.
mkdir -p "$project/tools"
cp "$stand_in/osslsigncode.exe" "$project/tools/osslsigncode.exe"
(cd "$project" && WINEPATH="tools;$(on_z "$stand_in")" STAND_IN_SIGNER_LOG="$(on_z "$log")" DEMO_SIGN_PASSWORD=$password \
  windows build "$(on_z "$project/demo.json")" --dist "$(on_z "$dist")" "${sign[@]}" -o "$(on_z "$signed/setup.exe")" \
  --quiet) >"$work/sign.out" 2>&1 || fail "mkpackage.exe --sign: $(cat "$work/sign.out")"
python3 - "$log" "$(on_z "$keys/cert.pem")" "$(on_z "$keys/key.pem")" "$description" "$password" \
  "$(on_z "$signed/setup.exe")" "$drive_c" "$(on_z "$stand_in/osslsigncode.exe")" <<'PY' ||
import os, sys
log, cert, key, description, password, setup, drive_c, tool = sys.argv[1:]
runs = [run.strip("\n").split("\n") for run in open(log, encoding="utf-8").read().split("--\n") if run.strip()]
assert len(runs) == 4, f"{len(runs)} runs: the uninstaller, two libraries and setup.exe are signed"
for lines in runs:
    arguments, program, said = lines[:-2], lines[-2], lines[-1]
    assert program.replace("/", "\\").lower() == "program: " + tool.replace("/", "\\").lower(), program
    assert said == "password: " + password, said
    assert not any(password in a for a in arguments), "the password is on the command line"
    readpass = arguments[arguments.index("-readpass") + 1]
    source = arguments[arguments.index("-in") + 1]
    expected = ["sign", "-h", "sha256", "-certs", cert, "-key", key, "-n", description,
                "-readpass", readpass, "-in", source, "-out", source + ".signed"]
    assert arguments == expected, arguments
    # The password's file is gone once the tool has ended.
    unix = os.path.join(drive_c, readpass[3:].replace("\\", "/")) if readpass[:3].upper() == "C:\\" else readpass
    assert not os.path.exists(unix), readpass + " is left behind"
assert runs[-1][runs[-1].index("-in") + 1] == setup, "setup.exe is signed last"
PY
  fail "the signing tool was not run as expected: $(cat "$log")"
[ -f "$signed/setup.exe" ] && [ ! -e "$signed/setup.exe.signed" ] || fail "the signed setup.exe is not in its place"
echo "ok: mkpackage.exe runs the signing tool from PATH's absolute folders, its arguments intact, the password in a file"

# A tool that refuses, and none at all: the build fails, saying why.
STAND_IN_SIGNER_FAIL=1 WINEPATH="$(on_z "$stand_in")" STAND_IN_SIGNER_LOG="$(on_z "$log")" \
  DEMO_SIGN_PASSWORD=$password windows build "$(on_z "$project/demo.json")" --dist "$(on_z "$dist")" "${sign[@]}" \
  -o "$(on_z "$work/refused/setup.exe")" --quiet >"$work/refused.out" 2>&1 && fail "a refused signature built a package"
grep -q "osslsigncode could not sign it: .*stand-in signer: the key was refused" <(tr -d '\r\n' <"$work/refused.out") ||
  fail "no reason for the refused signature: $(cat "$work/refused.out")"
DEMO_SIGN_PASSWORD=$password windows build "$(on_z "$project/demo.json")" --dist "$(on_z "$dist")" "${sign[@]}" \
  -o "$(on_z "$work/no-tool/setup.exe")" --quiet >"$work/no-tool.out" 2>&1 && fail "a build without the signing tool succeeded"
grep -q "osslsigncode cannot be started (not found); signing needs osslsigncode.exe beside mkpackage.exe or on PATH" \
  "$work/no-tool.out" || fail "no reason for the missing signing tool: $(cat "$work/no-tool.out")"
echo "ok: a refused signature and a missing signing tool are errors that say so"
