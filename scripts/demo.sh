#!/usr/bin/env bash
# The main job: build the setup program and run it under wine64 in a private prefix, the way a
# user starts it, then report what it did.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
for preset in host win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" >/dev/null
done

wine_dir=$PWD/build/demo/wine
trap 'scripts/wine-env.sh stop "$wine_dir"' EXIT
scripts/wine-env.sh start "$wine_dir"
export SETUPKIT_WINE_DIR=$wine_dir

echo "running dist/win64/setup.exe -1"
set +e
scripts/wine-run.sh dist/win64/setup.exe -1
code=$?
set -e
echo "setup.exe ended with exit code $code"
[ "$code" -eq 0 ]
