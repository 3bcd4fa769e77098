#!/usr/bin/env bash
# Builds the packages that the install-driver tests run in process: the install project
# appended to setup.exe (zlib, small chunks, so that files span several chunks), and the
# volume project beside a side file (QuZip, volumes so small that one file spans three).
#   make-install-packages.sh MKPACKAGE DIST FIXTURES OUT
set -euo pipefail
mkpackage=$1 dist=$2 fixtures=$3 out=$4
[ -x "$mkpackage" ] || { echo "no $mkpackage: build the host-release preset first" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
build() { "$mkpackage" build "$1" --dist "$dist" --chunk-size 1K "${@:2}" >/dev/null 2>&1; }

build "$fixtures/install/project.json" --compression 1 -o "$out/appended/setup.exe"
build "$fixtures/volumes/project.json" --compression 2 --carrier side-file --volume-size 3K -o "$out/volumes"
