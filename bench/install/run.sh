#!/usr/bin/env bash
# Installation benchmark: our silent install (a package without wizard pages, `setup.exe -1`)
# against an NSIS 3 installer of the same payload (`/S`, and `/S /NCRC`), in one warm wine64
# prefix; the time mkpackage takes to build the packages against makensis; and the sizes of our
# QuZip package against NSIS's solid LZMA one.
#
#   bench/install/run.sh [--scratch DIR] [--runs N] [--seed N] [--cases "A B"] [--reuse-packages]
#
#   A  2,000 files of 1-64 KiB in 20 folders, half text-like, half random (~65 MiB)
#   B  4 files of 100 MiB, two text-like, two random
#
# Each install is timed as a whole process (wall clock around the Wine launch), the best of N
# runs, ours and NSIS's alternating; the installed tree is deleted and the disk synced between
# runs, outside the timing. Every package is built again in each run, timed (with its peak
# memory) by /usr/bin/time; ours once with one thread and once with one per processor, the two
# checked byte for byte. The payloads come from a fixed seed (a small C++ generator built here
# with the host's c++) and stay in the scratch folder; with --reuse-packages so do the packages
# when no input changed (the build table then shows the times of the run that built them). It
# needs about 3 GB there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
scratch=/tmp/bench-install runs=3 seed=20240605 cases="A B" reuse=0
while [ $# -gt 0 ]; do
  case $1 in
    --scratch) scratch=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    --reuse-packages) reuse=1; shift ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
cd "$root"
log() { printf '[bench-install] %s\n' "$*" >&2; }

# --- prerequisites --------------------------------------------------------------------------
command -v makensis >/dev/null || { echo "makensis is missing: run scripts/bootstrap.sh" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: run scripts/bootstrap.sh" >&2; exit 1; }
# The release build of mkpackage, as publishers run it (quick when it is up to date).
cmake --preset host-release >/dev/null && cmake --build --preset host-release -j2 >/dev/null
if [ ! -f dist/win64/setup.exe ] || [ ! -f dist/win64/quzip.dll ]; then
  log "building the win64 setup"
  cmake --preset win64 >/dev/null && cmake --build build/win64 -j2 --target setup quzip player >/dev/null
fi
free_kib=$(df -Pk "$scratch" | awk 'NR==2 {print $4}')
[ "$free_kib" -ge $((2500 * 1024)) ] || log "warning: $((free_kib / 1024)) MiB free in $scratch, about 2500 needed"

mkpackage=$root/dist/host/mkpackage
# The timed packages carry the win64 programs stripped, as a shipped build is: the test build's
# debugging information would otherwise be inflated from the blob at every start.
run_dist=$scratch/dist-win64
rm -rf "$run_dist"
mkdir -p "$run_dist"
for f in "$root"/dist/win64/*; do
  x86_64-w64-mingw32-strip -o "$run_dist/$(basename "$f")" "$f"
done

# The size comparison uses the setup that ships (win32) when it is built: the win64 one carries
# debugging information.
size_dist=$root/dist/win32
[ -f "$size_dist/setup.exe" ] && [ -f "$size_dist/quzip.dll" ] || size_dist=$run_dist

digest() { cat "$@" | md5sum | cut -c1-32; }
# up_to_date STAMP KEY: true when STAMP holds KEY (the result it describes was built from it)
up_to_date() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }

# --- payloads -------------------------------------------------------------------------------
generator=$scratch/bin/payload-generator
gen_key=$(digest "$here/PayloadGenerator.cpp")
if ! up_to_date "$generator.stamp" "$gen_key" || [ ! -x "$generator" ]; then
  mkdir -p "$scratch/bin"
  c++ -std=c++17 -O2 -Wall -Wextra -o "$generator" "$here/PayloadGenerator.cpp"
  echo "$gen_key" >"$generator.stamp"
fi

kind_of() { case $1 in A) echo many ;; B) echo large ;; esac; }

make_payload() {
  local c=$1 dir=$scratch/$1 key="$gen_key seed $seed"
  up_to_date "$dir/payload.stamp" "$key" && return
  log "case $c: generating the payload (seed $seed)"
  rm -rf "$dir"
  mkdir -p "$dir"
  "$generator" "$(kind_of "$c")" "$dir/payload" "$seed" >"$dir/files.txt"
  (cd "$dir/payload" && find . -type f -print0 | sort -z | xargs -0 md5sum) >"$dir/payload.md5"
  echo "$key" >"$dir/payload.stamp"
}

# --- packages -------------------------------------------------------------------------------
# The project: every file with its folder under C:\bench\ours (GBK-safe ASCII paths).
write_project() {
  local dir=$1
  awk '{
      rel = $0; folder = rel; sub(/\/?[^\/]*$/, "", folder); gsub(/\//, "\\\\\\\\", folder)
      target = "指定安装位置\\\\C:\\\\bench\\\\ours" (folder == "" ? "" : "\\\\" folder)
      printf "%s    {\"source\": \"payload/%s\", \"target\": \"%s\"}", (NR > 1 ? ",\n" : ""), rel, target
    } END { print "" }' "$dir/files.txt" >"$dir/project.files"
  awk -v entries="$dir/project.files" '$0 == "@FILES@" { while ((getline line <entries) > 0) print line; next } { print }' \
    "$here/project.json.in" >"$dir/project.json"
}

# build_package CASE NAME KEY COMMAND...: runs COMMAND to make $scratch/CASE/NAME.exe (unless
# --reuse-packages and it was made from KEY already), timed: NAME.exe.time holds the seconds and
# the peak memory in KiB.
build_package() {
  local c=$1 name=$2 key=$3 out=$scratch/$1/$2.exe
  shift 3
  [ $reuse = 1 ] && up_to_date "$out.stamp" "$key" && [ -f "$out" ] && [ -f "$out.time" ] && return
  log "case $c: building $name"
  rm -f "$out" "$out.stamp" "$out.time"
  /usr/bin/time -f '%e %M' -o "$out.time" "$@" >"$scratch/$c/$name.log" 2>&1 ||
    { cat "$scratch/$c/$name.log" >&2; exit 1; }
  log "case $c: $name built in $(cut -d' ' -f1 "$out.time") s, peak memory $(($(cut -d' ' -f2 "$out.time") / 1024)) MiB"
  echo "$key" >"$out.stamp"
}

make_packages() {
  local c=$1 dir=$scratch/$1
  local payload_key; payload_key=$(cat "$dir/payload.stamp")
  write_project "$dir"
  local ours_key nsis_key mode name dist
  ours_key="$payload_key $(digest "$mkpackage" "$dir/project.json")"
  for mode in 1 2; do
    name=$([ $mode = 1 ] && echo zlib || echo quzip) dist=$([ $mode = 1 ] && echo "$run_dist" || echo "$size_dist")
    build_package "$c" "ours-$name-1" "$ours_key $(digest "$dist"/*)" \
      "$mkpackage" build "$dir/project.json" --dist "$dist" --compression $mode --jobs 1 --quiet -o "$dir/ours-$name-1.exe"
    build_package "$c" "ours-$name" "$ours_key $(digest "$dist"/*)" \
      "$mkpackage" build "$dir/project.json" --dist "$dist" --compression $mode --quiet -o "$dir/ours-$name.exe"
    cmp -s "$dir/ours-$name-1.exe" "$dir/ours-$name.exe" ||
      { echo "case $c: the mode-$mode package of one thread differs from that of $(nproc)" >&2; exit 1; }
  done
  nsis_key="$payload_key $(digest "$here/installer.nsi") $(makensis -VERSION)"
  local nsis=(makensis -V2 -DPAYLOAD="$dir/payload" -DINSTDIR='C:\bench\nsis')
  build_package "$c" nsis-zlib "$nsis_key" "${nsis[@]}" -DOUTFILE="$dir/nsis-zlib.exe" "$here/installer.nsi"
  build_package "$c" nsis-lzma "$nsis_key" "${nsis[@]}" -DSOLID_LZMA -DOUTFILE="$dir/nsis-lzma.exe" "$here/installer.nsi"
}

# --- the runs -------------------------------------------------------------------------------
wine_dir=$scratch/wine
drive_c=$wine_dir/prefix/drive_c
stop_wine() { "$root/scripts/wine-env.sh" stop "$wine_dir" || true; }

# run_install SIDE PACKAGE: installs, prints the seconds the process took. The sides: ours, nsis,
# and nsis-ncrc (NSIS without the integrity check of its whole file, which our setup does not
# make either).
run_install() {
  local name=$1 package=$2 args=()
  case $name in ours) args=(-1) ;; nsis) args=(/S) ;; nsis-ncrc) args=(/S /NCRC) ;; esac
  name=${name%-ncrc}
  rm -rf "$drive_c/bench/$name"
  sync
  local t0=$EPOCHREALTIME rc=0
  SETUPKIT_WINE_DIR=$wine_dir timeout 900 "$root/scripts/wine-run.sh" "$package" "${args[@]}" \
    </dev/null >/dev/null 2>&1 || rc=$?
  local t1=$EPOCHREALTIME
  [ $rc = 0 ] || { echo "$name install of $package ended with exit code $rc" >&2; exit 1; }
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", b - a }'
}

# The installed tree must be the payload, byte for byte.
check_install() {
  local c=$1 name=$2
  (cd "$drive_c/bench/$name" && find . -type f -print0 | sort -z | xargs -0 md5sum) >"$scratch/$c/$name.md5"
  cmp -s "$scratch/$c/payload.md5" "$scratch/$c/$name.md5" ||
    { echo "case $c: $name installed something else than the payload (see $scratch/$c/$name.md5)" >&2; exit 1; }
}

min() { awk 'NR == 1 || $1 < m { m = $1 } END { printf "%.2f", m }'; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
size_of() { stat -c %s "$1"; }
# The bytes of a package that are not its blocks: the setup program and the bootstrap blob.
overhead_of() {
  local blocks
  blocks=$("$mkpackage" inspect "$1" | awk '/"length":/ { gsub(/[^0-9]/, "", $2); s += $2 } END { print s + 0 }')
  echo $(($(size_of "$1") - blocks))
}

for c in $cases; do
  make_payload "$c"
  make_packages "$c"
done

log "starting a wine64 prefix in $wine_dir"
trap stop_wine EXIT
"$root/scripts/wine-env.sh" start "$wine_dir"

declare -A best
for c in $cases; do
  dir=$scratch/$c
  log "case $c: a first run of each, checked against the payload (not timed)"
  run_install ours "$dir/ours-zlib.exe" >/dev/null && check_install "$c" ours
  run_install nsis "$dir/nsis-zlib.exe" >/dev/null && check_install "$c" nsis
  sides=(ours nsis nsis-ncrc)
  for name in "${sides[@]}"; do : >"$dir/times-$name"; done
  for i in $(seq "$runs"); do
    # The order turns from run to run, so that no side always follows the same one.
    for k in 0 1 2; do
      name=${sides[$(((i + k) % 3))]}
      t=$(run_install "$name" "$dir/${name%-ncrc}-zlib.exe")
      echo "$t" >>"$dir/times-$name"
      log "case $c run $i: $name $t s"
    done
  done
  rm -rf "$drive_c/bench"
  for name in "${sides[@]}"; do best[$c.$name]=$(min <"$dir/times-$name"); done
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
time_of() { cut -d' ' -f1 "$scratch/$1/$2.exe.time"; }
peak_of() { awk '{ printf "%.0f", $2 / 1024 }' "$scratch/$1/$2.exe.time"; }

echo
echo "Install time under wine64 (warm prefix), best of $runs; ours: setup.exe -1, zlib (mode 1); NSIS: /S, zlib"
printf '%-4s %-28s %9s %9s %13s %10s %15s\n' case payload "ours (s)" "NSIS (s)" "NSIS /NCRC (s)" "ours/NSIS" "ours/NSIS /NCRC"
for c in $cases; do
  files=$(wc -l <"$scratch/$c/files.txt")
  bytes=$(find "$scratch/$c/payload" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
  printf '%-4s %-28s %9s %9s %13s %10s %15s\n' "$c" "$files files, $(mib "$bytes") MiB" "${best[$c.ours]}" \
    "${best[$c.nsis]}" "${best[$c.nsis-ncrc]}" "$(ratio "${best[$c.ours]}" "${best[$c.nsis]}")" \
    "$(ratio "${best[$c.ours]}" "${best[$c.nsis-ncrc]}")"
done
echo "target: ours/NSIS <= 0.80"
echo
echo "Package build time in seconds, $(nproc) processors: mkpackage with one thread and with $(nproc) (default), makensis"
printf '%-4s %-24s %13s %13s %13s %10s %16s\n' case "mode (ours / makensis)" "ours 1 thread" "ours $(nproc) thr." \
  makensis "ours/NSIS" "peak memory MiB"
for c in $cases; do
  for mode in "zlib zlib 1 zlib" "quzip lzma 2 QuZip / SOLID lzma"; do
    read -r ours nsis number label <<<"$mode"
    [ "$number" = 1 ] && label="1 zlib / zlib" || label="2 $label"
    printf '%-4s %-24s %13s %13s %13s %10s %16s\n' "$c" "$label" "$(time_of "$c" "ours-$ours-1")" \
      "$(time_of "$c" "ours-$ours")" "$(time_of "$c" "nsis-$nsis")" \
      "$(ratio "$(time_of "$c" "ours-$ours")" "$(time_of "$c" "nsis-$nsis")")" "$(peak_of "$c" "ours-$ours")"
  done
done
echo "target: ours/NSIS <= 0.50 in both modes; the packages of one thread and of $(nproc) are the same bytes (checked)"
echo
echo "Package sizes in MiB (overhead: what is not file data, i.e. the setup program and its blob)"
printf '%-4s %18s %22s %12s %15s %13s\n' case "ours zlib (ovh)" "ours QuZip (ovh)" "NSIS zlib" "NSIS solid lzma" "QuZip/lzma"
for c in $cases; do
  d=$scratch/$c
  qz=$(size_of "$d/ours-quzip.exe") lz=$(size_of "$d/nsis-lzma.exe")
  printf '%-4s %18s %22s %12s %15s %13s\n' "$c" \
    "$(mib "$(size_of "$d/ours-zlib.exe")") ($(mib "$(overhead_of "$d/ours-zlib.exe")"))" \
    "$(mib "$qz") ($(mib "$(overhead_of "$d/ours-quzip.exe")"))" \
    "$(mib "$(size_of "$d/nsis-zlib.exe")")" "$(mib "$lz")" \
    "$(awk -v a="$qz" -v b="$lz" 'BEGIN { printf "%.3f", a / b }')"
done
echo "ours zlib carries dist/win64 stripped; ours QuZip carries $(basename "$size_dist") (mkpackage --compression 2: xz preset 6, 16 MiB chunks)"
echo "target: ours QuZip smaller than NSIS solid lzma"
