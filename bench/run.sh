#!/usr/bin/env bash
# Builds and runs the decoding benchmark in a build folder of its own (Release, no sanitizers).
# Arguments go to the benchmark: --payload-mib N, --rss-gib N, --runs N, --scratch DIR (it needs
# about 2.3 GiB there).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DBUILD_TESTING=OFF -DSETUPKIT_PLATFORM=bench >/dev/null
cmake --build "$build" -j2 --target bench_decode >/dev/null
exec "$build/bench/bench_decode" "$@"
