#!/usr/bin/env bash
# Builds the example product's package with the uninstaller of this build inside, signed, for the
# install-then-uninstall tests: as it is (the wizard), and without its page list (installed at
# once), from a copy of the example so that its sources resolve as they do beside it. The copy
# starts nothing after the installation, as the wizard test clears the finish page's options:
# the example's program waits for a key, and would hold its folder for ever.
#   make-uninstall-packages.sh MKPACKAGE DIST EXAMPLE_DIR OUT
set -euo pipefail
mkpackage=$1 dist=$2 example=$3 out=$4
[ -x "$mkpackage" ] || { echo "no $mkpackage: build the host-release preset first" >&2; exit 1; }
[ -s "$dist/uninstall.exe" ] || { echo "no $dist/uninstall.exe: build the uninstall target first" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
# Both signed as a publisher signs them (setup.exe, and the uninstaller before it is packed), with
# a test certificate made here.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$out/publisher.key" -out "$out/publisher.pem" -days 30 \
  -subj '/CN=Setupkit Test Publisher' >/dev/null 2>&1
sign=(--sign "$out/publisher.pem" --sign-key "$out/publisher.key")
"$mkpackage" build "$example/demo.json" --dist "$dist" "${sign[@]}" -o "$out/wizard/setup.exe" >/dev/null

cp -r "$example" "$out/direct-source"
python3 - "$out/direct-source/demo.json" <<'PY'
import json, sys
path = sys.argv[1]
with open(path, encoding="utf-8") as f:
    project = json.load(f)
settings = project["settings"]
del settings["page_list"]
for name in ("启动应用程序", "启动Readme文件"):
    del settings["pages"]["安装结束"][name]
with open(path, "w", encoding="utf-8") as f:
    json.dump(project, f, ensure_ascii=False, indent=1)
PY
"$mkpackage" build "$out/direct-source/demo.json" --dist "$dist" "${sign[@]}" -o "$out/direct/setup.exe" >/dev/null

# Upgrades as publishers make them: version 2 finds version 1's folder through the registry value
# that version 1 wrote ("[安装文件夹]", which ends in a backslash); the second one also drops the
# hidden configuration file, whose folder it then no longer makes.
for variant in upgrade dropped; do
  cp -r "$out/direct-source" "$out/$variant-source"
  python3 - "$out/$variant-source/demo.json" "$variant" <<'PY'
import json, sys
path, variant = sys.argv[1], sys.argv[2]
with open(path, encoding="utf-8") as f:
    project = json.load(f)
project["settings"]["pages"]["安装文件夹"]["自动定位默认安装路径"] = [
    "HKEY_CURRENT_USER\\Software\\DemoSoft\\演示软件", "InstallPath", False, False, "", False, "", False]
if variant == "dropped":
    project["files"] = [f for f in project["files"] if f.get("source") != "app/config.ini"]
with open(path, "w", encoding="utf-8") as f:
    json.dump(project, f, ensure_ascii=False, indent=1)
PY
  "$mkpackage" build "$out/$variant-source/demo.json" --dist "$dist" "${sign[@]}" -o "$out/$variant/setup.exe" >/dev/null
done
