#!/usr/bin/env bash
# Installs everything the builds and tests need on a fresh Debian 12 machine, and cross-builds
# the static third-party libraries for both mingw targets once. Safe to run again: every step
# checks whether its result is already there.
#
# Cache: $DEPS_CACHE (default ~/.cache/setupkit/deps), one prefix per target and library set,
# kept outside the clone so that fresh clones reuse it.
set -euo pipefail

DEPS_CACHE=${DEPS_CACHE:-$HOME/.cache/setupkit/deps}
JPEG_VERSION=2.1.5
XZ_VERSION=5.4.1
GTEST_VERSION=1.12.1
DEFLATE_VERSION=1.14
DEPS_KEY="jpeg${JPEG_VERSION}-xz${XZ_VERSION}-gtest${GTEST_VERSION}-deflate${DEFLATE_VERSION}"

log() { printf '[bootstrap] %s\n' "$*" >&2; }
sudo_() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev zlib1g-dev
  wine wine64 xvfb xdotool imagemagick fonts-wqy-zenhei fonts-wine
  nasm locales googletest libgtest-dev dpkg-dev
  nlohmann-json3-dev liblzma-dev libdeflate-dev
  osslsigncode openssl libssl-dev
  nsis time
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    sudo_ apt-get update -qq
    DEBIAN_FRONTEND=noninteractive sudo_ apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

enable_sources() {
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ] && ! grep -q '^Types:.*deb-src' "$f"; then
    log "enabling deb-src"
    sudo_ sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
    sudo_ apt-get update -qq
  fi
}

# Wine needs the zh_CN.UTF-8 locale to turn Chinese file names into Unix ones (without it,
# creating a folder with a Chinese name fails with "file not found"); en_US.UTF-8 runs the
# programs once on a Western system (code page 1252), which the Chinese texts must survive. Both
# go into locale.gen so that a later reconfiguration of the locales package (which rebuilds every
# locale from that list) keeps them.
ensure_locale() {
  local name
  for name in zh_CN en_US; do
    if [ -f /etc/locale.gen ] && ! grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen; then
      echo "$name.UTF-8 UTF-8" | sudo_ tee -a /etc/locale.gen >/dev/null
    fi
    if ! locale -a 2>/dev/null | grep -qi "^$name\.utf8\$"; then
      log "generating $name.UTF-8"
      sudo_ localedef -c -i "$name" -f UTF-8 "$name.UTF-8" || true
    fi
    locale -a 2>/dev/null | grep -qi "^$name\.utf8\$" || { log "the $name.UTF-8 locale could not be made"; exit 1; }
  done
}

# The 32-bit Wine and qemu user-mode emulation for scripts/win32-smoke.sh: this kernel runs no
# 32-bit code, so the 32-bit Wine loader runs through qemu-i386. No binfmt_misc handler is
# registered for the whole machine here: with one, every new 64-bit prefix would set up its
# 32-bit half in emulation (minutes instead of seconds for each prefix of the win64 suite). The
# smoke test registers the handler in a namespace of its own. Nothing here fails the bootstrap:
# without these packages the smoke test skips with a message.
install_win32_emulation() {
  local missing=()
  for p in wine32:i386 qemu-user python3; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  log "installing for the 32-bit smoke test: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    sudo_ dpkg --add-architecture i386 || { log "cannot add the i386 architecture: the 32-bit smoke test will skip"; return 0; }
  fi
  if ! { sudo_ apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive sudo_ apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }; then
    log "could not install ${missing[*]}: the 32-bit smoke test will skip"
  fi
}

# fetch_source <debian source package> <dir name prefix> -> prints the unpacked source directory
fetch_source() {
  local pkg=$1 prefix=$2 dir=$DEPS_CACHE/src
  mkdir -p "$dir"
  local found
  found=$(find "$dir" -maxdepth 1 -type d -name "${prefix}-*" | head -n1)
  if [ -z "$found" ]; then
    log "fetching source of $pkg"
    (cd "$dir" && apt-get source -qq "$pkg" >/dev/null 2>&1)
    found=$(find "$dir" -maxdepth 1 -type d -name "${prefix}-*" | head -n1)
  fi
  [ -n "$found" ] || { log "no source for $pkg"; exit 1; }
  echo "$found"
}

toolchain_file() { echo "$(cd "$(dirname "$0")/.." && pwd)/cmake/toolchain-$1.cmake"; }

build_target_deps() {
  local triple=$1
  local prefix=$DEPS_CACHE/$triple-$DEPS_KEY
  if [ -f "$prefix/.complete" ]; then return; fi
  log "cross-building libraries for $triple into $prefix"
  rm -rf "$prefix" "$prefix.build"
  mkdir -p "$prefix.build"
  local tc; tc=$(toolchain_file "$triple")
  local common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_BUILD_TYPE=Release
                -DCMAKE_INSTALL_PREFIX="$prefix" -DSETUPKIT_DEPS="$prefix")

  cmake -S "$JPEG_SRC" -B "$prefix.build/jpeg" "${common[@]}" \
    -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON >/dev/null
  cmake --build "$prefix.build/jpeg" --target install >/dev/null

  cmake -S "$XZ_SRC" -B "$prefix.build/xz" "${common[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$prefix.build/xz" --target install >/dev/null

  # libdeflate comes with a plain Makefile: its static library and header are installed by hand.
  cp -r "$DEFLATE_SRC" "$prefix.build/deflate"
  make -C "$prefix.build/deflate" -s CC="$triple-gcc-posix" AR="$triple-ar" CFLAGS=-O2 libdeflatestatic.lib >/dev/null
  install -D -m644 "$prefix.build/deflate/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
  install -D -m644 "$prefix.build/deflate/libdeflate.h" "$prefix/include/libdeflate.h"

  cmake -S /usr/src/googletest -B "$prefix.build/gtest" "${common[@]}" \
    -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON >/dev/null
  cmake --build "$prefix.build/gtest" --target install >/dev/null

  rm -rf "$prefix.build"
  touch "$prefix/.complete"
}

# The toolchain files look for <cache>/<triple>: point it at the prefix of the current versions.
link_current() { ln -sfn "$DEPS_CACHE/$1-$DEPS_KEY" "$DEPS_CACHE/$1"; }

main() {
  install_packages
  install_win32_emulation
  ensure_locale
  local need_src=0
  for t in i686-w64-mingw32 x86_64-w64-mingw32; do
    [ -f "$DEPS_CACHE/$t-$DEPS_KEY/.complete" ] || need_src=1
  done
  if [ $need_src = 1 ]; then
    enable_sources
    JPEG_SRC=$(fetch_source libjpeg-turbo "libjpeg-turbo")
    XZ_SRC=$(fetch_source xz-utils "xz-utils")
    DEFLATE_SRC=$(fetch_source libdeflate "libdeflate")
    build_target_deps i686-w64-mingw32
    build_target_deps x86_64-w64-mingw32
  fi
  link_current i686-w64-mingw32
  link_current x86_64-w64-mingw32
  log "ready: deps in $DEPS_CACHE (key $DEPS_KEY)"
}

main "$@"
