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
