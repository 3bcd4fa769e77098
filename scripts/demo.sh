#!/usr/bin/env bash
# The main job: package the example product examples/silent with mkpackage, run its setup.exe
# under wine64 in a private prefix the way a user starts it, and show what it installed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
for preset in host win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" >/dev/null
done

out=$PWD/build/demo
rm -rf "$out/package"
dist/host/mkpackage build examples/silent/silent.json --dist dist/win64 -o "$out/package/setup.exe"

wine_dir=$out/wine
trap 'scripts/wine-env.sh stop "$wine_dir"' EXIT
scripts/wine-env.sh start "$wine_dir"
export SETUPKIT_WINE_DIR=$wine_dir

echo "running setup.exe (no parameter: it relaunches itself elevated, as on a user's machine)"
set +e
scripts/wine-run.sh "$out/package/setup.exe"
code=$?
set -e
echo "setup.exe ended with exit code $code"

echo "files installed:"
find "$wine_dir/prefix/drive_c" -path '*静默示例*' | sed "s|$wine_dir/prefix/drive_c|C:|" | sort
echo "registry values written:"
for key in 'HKCU\Software\SilentDemo' 'HKLM\SOFTWARE\SilentDemo'; do
  # reg.exe writes in the console's code page, 936 here
  scripts/wine-run.sh reg query "$key" /reg:32 2>/dev/null | iconv -f GBK -t UTF-8 | tr -d '\r' | grep -v '^$' ||
    echo "  (no $key)"
done
[ "$code" -eq 0 ]
