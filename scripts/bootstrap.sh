#!/usr/bin/env bash
# Installs everything the builds and tests need on a fresh Debian 12 machine, and cross-builds
# the static third-party libraries for both mingw targets once. Safe to run again: every step
# checks whether its result is already there.
#
# Cache: $DEPS_CACHE (default ~/.cache/setupkit/deps), one prefix per target, named by a key
# that covers everything deciding what is built in it (deps_key), kept outside the clone so that
# fresh clones reuse it. A change to any of it builds the libraries again, on every machine.
#
# Quiet on success; a step that fails is named, with the end of its output.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=step.sh
. "$here/step.sh"
STEP_TAG=bootstrap

DEPS_CACHE=${DEPS_CACHE:-$HOME/.cache/setupkit/deps}
JPEG_VERSION=2.1.5
XZ_VERSION=5.4.1
DEFLATE_VERSION=1.14
# The flags of the libraries are the recipe's own, never the caller's.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS

log() { printf '[bootstrap] %s\n' "$*" >&2; }
sudo_() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev zlib1g-dev
  wine wine64 xvfb xdotool imagemagick fonts-wqy-zenhei fonts-wine
  nasm locales googletest libgtest-dev dpkg-dev
  nlohmann-json3-dev liblzma-dev libdeflate-dev
  osslsigncode openssl libssl-dev
  nsis time ccache
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    step "apt-get update" sudo_ apt-get update -qq
    DEBIAN_FRONTEND=noninteractive step "installing ${missing[*]}" \
      sudo_ apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

enable_sources() {
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ] && ! grep -q '^Types:.*deb-src' "$f"; then
    log "enabling deb-src"
    sudo_ sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
    step "apt-get update (with deb-src)" sudo_ apt-get update -qq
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
  if ! (step "apt-get update (i386)" sudo_ apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive step "installing ${missing[*]}" \
          sudo_ apt-get install -y -qq --no-install-recommends "${missing[@]}"); then
    log "could not install ${missing[*]}: the 32-bit smoke test will skip"
  fi
}

# fetch_source <debian source package> <dir name prefix> <version> -> prints the unpacked source
# directory, which must be of that upstream version.
fetch_source() {
  local pkg=$1 name=$2 version=$3 dir=$DEPS_CACHE/src
  mkdir -p "$dir"
  if [ ! -d "$dir/$name-$version" ]; then
    log "fetching source of $pkg"
    (cd "$dir" && step "apt-get source $pkg" apt-get source -qq "$pkg")
  fi
  [ -d "$dir/$name-$version" ] || {
    log "apt-get source $pkg gave no $name-$version: update the version in bootstrap.sh"
    exit 1
  }
  echo "$dir/$name-$version"
}

toolchain_file() { echo "$(cd "$here/.." && pwd)/cmake/toolchain-$1.cmake"; }

# toolchain_compiler <triple> C|CXX -> the compiler that the toolchain file names
toolchain_compiler() {
  local suffix
  suffix=$(sed -n "s/^set(CMAKE_$2_COMPILER *\${TOOLCHAIN_PREFIX}\([^) ]*\)).*/\1/p" "$(toolchain_file "$1")")
  [ -n "$suffix" ] || { log "no CMAKE_$2_COMPILER in $(toolchain_file "$1")"; exit 1; }
  echo "$1$suffix"
}

# GoogleTest only where tests are built: the win64 preset. The i686 compilers of the shipped
# build use the win32 thread model, where GoogleTest does not compile (no std::mutex).
with_tests() { [ "$1" = x86_64-w64-mingw32 ]; }

# build_target_deps <triple> <prefix>: the static libraries of one target into <prefix>.
build_target_deps() {
  local triple=$1 prefix=$2
  log "cross-building libraries for $triple into $prefix"
  rm -rf "$prefix" "$prefix.build"
  mkdir -p "$prefix.build"
  local tc; tc=$(toolchain_file "$triple")
  local cc; cc=$(toolchain_compiler "$triple" C)
  local common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_BUILD_TYPE=Release
                -DCMAKE_INSTALL_PREFIX="$prefix" -DSETUPKIT_DEPS="$prefix")

  step "$triple: configuring libjpeg-turbo" cmake -S "$JPEG_SRC" -B "$prefix.build/jpeg" "${common[@]}" \
    -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
  step "$triple: building libjpeg-turbo" cmake --build "$prefix.build/jpeg" --target install

  step "$triple: configuring liblzma" cmake -S "$XZ_SRC" -B "$prefix.build/xz" "${common[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
  step "$triple: building liblzma" cmake --build "$prefix.build/xz" --target install

  # libdeflate comes with a plain Makefile: its static library and header are installed by hand.
  cp -r "$DEFLATE_SRC" "$prefix.build/deflate"
  step "$triple: building libdeflate" make -C "$prefix.build/deflate" -s CC="$cc" AR="$triple-ar" \
    CFLAGS=-O2 libdeflatestatic.lib
  install -D -m644 "$prefix.build/deflate/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
  install -D -m644 "$prefix.build/deflate/libdeflate.h" "$prefix/include/libdeflate.h"

  if with_tests "$triple"; then
    step "$triple: configuring GoogleTest" cmake -S /usr/src/googletest -B "$prefix.build/gtest" "${common[@]}" \
      -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON
    step "$triple: building GoogleTest" cmake --build "$prefix.build/gtest" --target install
  fi

  rm -rf "$prefix.build"
}

# package_of <program>: the Debian package that installed it, with its exact version
package_of() {
  local file package
  file=$(readlink -f "$(command -v "$1")")
  package=$(dpkg-query -S "$file" 2>/dev/null | head -n1 | cut -d: -f1) || true
  [ -n "$package" ] && dpkg-query -W -f='${Package} ${Version}' "$package" || echo "$file (no package)"
}
# deps_key <triple>: a hash of everything that decides the libraries of one target: the library
# versions (GoogleTest's is Debian's package), each compiler with its package version and thread
# model, the binutils, nasm and cmake, the toolchain file, and this recipe (the functions that
# build, with their flags). The inputs are kept beside the libraries in key.txt.
deps_key_inputs() {
  local triple=$1 tool
  echo "libjpeg-turbo $JPEG_VERSION, xz-utils $XZ_VERSION, libdeflate $DEFLATE_VERSION"
  with_tests "$triple" && dpkg-query -W -f='googletest ${Version}\n' googletest
  for tool in "$(toolchain_compiler "$triple" C)" "$(toolchain_compiler "$triple" CXX)"; do
    echo "$tool: $(package_of "$tool"), $("$tool" -v 2>&1 | grep -E '^(gcc version|Thread model)' | paste -sd' ')"
  done
  echo "$triple-ar: $(package_of "$triple-ar"); nasm: $(package_of nasm); $(cmake --version | head -n1)"
  cat "$(toolchain_file "$triple")"
  declare -f toolchain_compiler with_tests build_target_deps
}
deps_key() { deps_key_inputs "$1" | sha256sum | cut -c1-16; }

TRIPLES=(i686-w64-mingw32 x86_64-w64-mingw32)

main() {
  install_packages
  install_win32_emulation
  ensure_locale
  # Where the libraries of each target's current key lie (the key asks every tool: once a run).
  local t missing=()
  declare -A prefix
  for t in "${TRIPLES[@]}"; do
    prefix[$t]=$DEPS_CACHE/$t-$(deps_key "$t")
    [ -f "${prefix[$t]}/.complete" ] || missing+=("$t")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    enable_sources
    JPEG_SRC=$(fetch_source libjpeg-turbo libjpeg-turbo "$JPEG_VERSION")
    XZ_SRC=$(fetch_source xz-utils xz-utils "$XZ_VERSION")
    DEFLATE_SRC=$(fetch_source libdeflate libdeflate "$DEFLATE_VERSION")
    for t in "${missing[@]}"; do
      build_target_deps "$t" "${prefix[$t]}"
      deps_key_inputs "$t" >"${prefix[$t]}/key.txt"
      touch "${prefix[$t]}/.complete"
    done
  fi
  # The toolchain files look for <cache>/<triple>: point it at the prefix of the current key.
  for t in "${TRIPLES[@]}"; do ln -sfn "${prefix[$t]}" "$DEPS_CACHE/$t"; done
  log "ready: deps in $DEPS_CACHE: $(for t in "${TRIPLES[@]}"; do basename "${prefix[$t]}"; done | paste -sd' ')"
}

main "$@"
