#!/usr/bin/env bash
# Every test, from scratch on a fresh machine: installs what is missing, builds the four
# presets, runs the host suite (sanitizers, fuzz smoke runs) and the Windows suite under wine64,
# and checks the shipped artefacts.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
for preset in host host-release win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
ctest --preset host -j2
ctest --preset win64
scripts/check-dist.sh
# The 32-bit programs run under emulation, where a loaded machine can push one past its time
# limit: a second attempt tells that apart from a fault, which fails both.
scripts/win32-smoke.sh || { echo "win32 smoke test failed; trying once more"; scripts/win32-smoke.sh; }
echo "all tests passed"
