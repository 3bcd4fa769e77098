#!/usr/bin/env bash
# Builds the packages that the Windows-side loading tests run: the fixture project in every
# carrier, and damaged copies, each damaged in one known way.
#   make-packages.sh MKPACKAGE DIST FIXTURES OUT NEVER_ENDING_EXE RECORDER
set -euo pipefail
mkpackage=$1 dist=$2 fixtures=$3 out=$4 never_ending=$5 recorder=$6
project=$fixtures/load/project.json
[ -x "$mkpackage" ] || { echo "no $mkpackage: build the host-release preset first" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
build() { "$mkpackage" build "$project" --dist "$dist" --chunk-size 1K "$@" >/dev/null 2>&1; }
direct() { "$mkpackage" build "$fixtures/direct/project.json" --dist "$dist" --chunk-size 1K "$@" >/dev/null 2>&1; }

build --compression 1 -o "$out/appended/setup.exe"
build --compression 2 --carrier side-file --volume-size 3K -o "$out/side-file"
build --compression 0 --carrier resource -o "$out/resource/setup.exe"

# The same, signed as a publisher signs them, with a test certificate made here.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$out/publisher.key" -out "$out/publisher.pem" -days 30 \
  -subj '/CN=Setupkit Test Publisher' >/dev/null 2>&1
sign=(--sign "$out/publisher.pem" --sign-key "$out/publisher.key" --sign-description 'Setupkit test')
build --compression 1 "${sign[@]}" -o "$out/signed-appended/setup.exe"
build --compression 2 --carrier side-file --volume-size 3K "${sign[@]}" -o "$out/signed-side-file"
build --compression 0 --carrier resource "${sign[@]}" -o "$out/signed-resource/setup.exe"
"$mkpackage" build "$fixtures/../../../examples/silent/silent.json" --dist "$dist" "${sign[@]}" \
  -o "$out/signed-silent/setup.exe" >/dev/null 2>&1

u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
# put_u32 FILE OFFSET VALUE: overwrites four bytes, little-endian.
put_u32() {
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($3 & 255)) $(($3 >> 8 & 255)) $(($3 >> 16 & 255)) $(($3 >> 24 & 255)))" |
    dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
damaged() { mkdir -p "$out/$1"; cp "$out/appended/setup.exe" "$out/$1/setup.exe"; echo "$out/$1/setup.exe"; }

exe=$(damaged bad-mode)
size=$(stat -c %s "$exe")
put_u32 "$exe" $((size - 96 + 8)) 3

exe=$(damaged blob-outside)
put_u32 "$exe" $((size - 96 + 76)) $((size + 1000))

exe=$(damaged corrupt-blob)
blob=$(u32 "$exe" $((size - 96 + 76)))
put_u32 "$exe" $((blob + 40)) 0xDEADBEEF
put_u32 "$exe" $((blob + 44)) 0x01234567

exe=$(damaged chunk-past-block)
setup_size=$(stat -c %s "$dist/setup.exe")
put_u32 "$exe" $((setup_size + 16)) 0x7FFFFF00   # the first chunk of the first block

exe=$(damaged corrupt-chunk)
put_u32 "$exe" $((setup_size + 16 + 4 + 8)) 0xDEADBEEF  # inside the zlib data of that chunk

# No package to be found: the trailer's marker is 0, or the download's last 4 KiB are zeros.
exe=$(damaged marker-zero)
put_u32 "$exe" $((size - 96)) 0
exe=$(damaged zero-tail)
truncate -s $((size - 4096)) "$exe"
truncate -s "$size" "$exe"

mkdir -p "$out/missing-volume"
cp -r "$out/side-file/." "$out/missing-volume/"
rm "$out/missing-volume/Data/_0002.dat"

mkdir -p "$out/short-side-file"
cp "$dist/setup.exe" "$out/short-side-file/"
printf 'too short' >"$out/short-side-file/_Setup.dat"

# Packages without wizard pages, which install at once.
direct --compression 1 -o "$out/direct/setup.exe"
direct --compression 1 --carrier resource -o "$out/direct-resource/setup.exe"
direct --compression 1 --carrier side-file --volume-size 4K -o "$out/direct-split"
rm "$out/direct-split/Data/_0002.dat"
direct --compression 1 --carrier side-file -o "$out/direct-side-file"

# A component program that records where it was started from.
cp -r "$fixtures/run-folder" "$out/run-folder-source"
cp "$recorder" "$out/run-folder-source/recorder.exe"
"$mkpackage" build "$out/run-folder-source/project.json" --dist "$dist" -o "$out/run-folder/setup.exe" >/dev/null 2>&1

# variant NAME FIXTURE EDIT [FILE...]: the fixture project with the Python statement EDIT run on
# `project`, and the FILEs copied into its files/ folder, built to OUT/NAME.
variant() {
  local name=$1 fixture=$2 edit=$3
  shift 3
  cp -r "$fixture" "$out/$name-source"
  for file in "$@"; do cp "$file" "$out/$name-source/files/"; done
  python3 - "$out/$name-source/project.json" "$edit" <<'PY'
import json, sys
path, edit = sys.argv[1], sys.argv[2]
with open(path, encoding="utf-8") as f:
    project = json.load(f)
exec(edit)
with open(path, "w", encoding="utf-8") as f:
    json.dump(project, f, ensure_ascii=False, indent=1)
PY
  "$mkpackage" build "$out/$name-source/project.json" --dist "$dist" -o "$out/$name/setup.exe" >/dev/null 2>&1
}

# The direct one asking for a restart when it is done; and opening a program that never ends.
variant direct-restart "$fixtures/direct" 'project["settings"]["general"]["完成后，重启操作系统"] = True'
cp "$never_ending" "$out/opened.exe"
variant direct-opens "$fixtures/direct" 'project["files"].append({"source": "files/opened.exe",
  "target": project["files"][0]["target"], "flags": ["install", "open_after_install"]})' "$out/opened.exe"
# A wizard that ends without a progress page: it installs nothing.
variant wizard-no-progress "$fixtures/../../wizard/fixtures/options" \
  'project["settings"]["page_list"] = ["确认安装", "安装结束"]'

# Packages the wizard tests install page by page: the example product, and a small one that
# offers neither the start-menu option nor the desktop shortcut.
"$mkpackage" build "$fixtures/../../../examples/demo/demo.json" --dist "$dist" -o "$out/wizard-demo/setup.exe" >/dev/null 2>&1
"$mkpackage" build "$fixtures/../../wizard/fixtures/options/project.json" --dist "$dist" \
  -o "$out/wizard-options/setup.exe" >/dev/null 2>&1
