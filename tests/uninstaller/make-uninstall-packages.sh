#!/usr/bin/env bash
# Builds the example product's package with the uninstaller of this build inside, for the
# install-then-uninstall tests.
#   make-uninstall-packages.sh MKPACKAGE DIST PROJECT OUT
set -euo pipefail
mkpackage=$1 dist=$2 project=$3 out=$4
[ -x "$mkpackage" ] || { echo "no $mkpackage: build the host preset first" >&2; exit 1; }
[ -s "$dist/uninstall.exe" ] || { echo "no $dist/uninstall.exe: build the uninstall target first" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
"$mkpackage" build "$project" --dist "$dist" -o "$out/demo/setup.exe" >/dev/null
