#!/usr/bin/env bash
# Smoke test of the shipped 32-bit build: dist/win32/setup.exe installs two packages in direct
# mode under 32-bit Wine, and the installed package's uninstaller removes one of them again.
#   - tests/win32-smoke/quzip: compression mode 2 (every chunk decoded by quzip.dll across the
#     DLL boundary), files, an empty folder, registry values, a start-menu shortcut, the
#     uninstaller with its log and Uninstall key; signed, the package found in front of the
#     signature, the libraries and the installed uninstaller signed too;
#   - tests/win32-smoke/zlib: mode 1 with support files (a JPEG background, music handed to
#     player.dll, the loading window), a binary registry value and a desktop shortcut. The prefix
#     has no sound device, so the music must stay silent without opening anything: a play
#     started there used to crash or stall the emulated setup about one run in four.
# The prefix is a 64-bit one, as on the machines publishers ship to: the 32-bit setup sees the
# 32-bit registry view (Wow6432Node) and "Program Files (x86)". Everything is checked from the
# host by reading the prefix (tests/win32-smoke/prefix_state.py), so that only the three
# programs under test are started in emulation.
#
# This kernel runs no 32-bit code: the 32-bit Wine loader runs through qemu-i386, which the
# kernel starts for 32-bit programs once a binfmt_misc handler names it. The handler is
# registered in a private user and mount namespace, never for the whole machine: there, every
# new 64-bit prefix (the win64 suite makes several) would set up its 32-bit half in emulation,
# minutes instead of seconds. A handler that the machine already has is used as it is. Where
# neither works, the test is skipped with a message. Emulation is slow: each program start
# takes about a minute, a new prefix about three; the prefix is therefore kept, per Wine
# version, under $SETUPKIT_CACHE (default ~/.cache/setupkit) and copied for each run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
fixtures=$root/tests/win32-smoke
dist=$root/dist/win32
work=${WIN32_SMOKE_DIR:-$root/build/win32-smoke}
cache=${SETUPKIT_CACHE:-$HOME/.cache/setupkit}
# The template's recipe: change it when the prefix's preparation changes.
prefix_recipe=1

WINE32=/usr/lib/wine/wine
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
QEMU=/usr/bin/qemu-i386
HANDLER=':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'$QEMU':OCF'

# Hard limits in seconds: a program that shows a message box waits for a click forever.
PREFIX_LIMIT=900
SETUP_LIMIT=420
UNINSTALL_LIMIT=720 # the uninstaller, its elevated copy and its clean-up copy

say() { printf '[win32-smoke] %s\n' "$*"; }
skip() { say "SKIPPED: $*"; exit 0; }
now() { date +%s; }

# ---------------------------------------------------------------------------------------------
# Outside the namespace: what the test needs, and the namespace itself.

outer() {
  local f
  for f in setup.exe quzip.dll player.dll uninstall.exe; do
    [ -f "$dist/$f" ] || { say "FAIL: $dist/$f is missing (build the win32 preset)"; exit 1; }
  done
  [ -x dist/host/mkpackage ] || { say "FAIL: dist/host/mkpackage is missing (build the host-release preset)"; exit 1; }
  [ -x "$WINE32" ] || skip "no 32-bit Wine ($WINE32): scripts/bootstrap.sh installs wine32:i386"
  [ -x "$QEMU" ] || skip "no $QEMU: scripts/bootstrap.sh installs qemu-user"
  command -v Xvfb >/dev/null || skip "no Xvfb"
  command -v python3 >/dev/null || skip "no python3"
  if grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null; then
    say "using the machine's qemu-i386 handler"
    WIN32_SMOKE_HANDLER=machine exec "$0" --inner
  fi
  unshare --user --map-root-user --mount true 2>/dev/null ||
    skip "no user namespace can be made here for a private qemu-i386 handler"
  exec unshare --user --map-root-user --mount "$0" --inner
}

# ---------------------------------------------------------------------------------------------
# Inside: register the handler, make the prefix, run, check.

passed=0
failed=0
ok() { passed=$((passed + 1)); say "ok: $*"; }
bad() { failed=$((failed + 1)); say "FAIL: $*"; }
# check <what> <command...>: the command's own output explains a failure
check() {
  local what=$1; shift
  if "$@"; then ok "$what"; else bad "$what"; fi
}
same_text() { # found expected
  [ "$1" = "$2" ] && return 0
  printf '    expected: %s\n    found:    %s\n' "$2" "$1"
  return 1
}
same_file() { # installed source
  [ -f "$1" ] || { echo "    missing: $1"; return 1; }
  cmp "$1" "$2" || return 1
}
absent() { # path
  [ ! -e "$1" ] && return 0
  echo "    still there: $1"
  find "$1" | sed 's/^/      /' | head -20
  return 1
}
state() { python3 "$fixtures/prefix_state.py" "$@"; }
signed_by_test_publisher() { # file: osslsigncode's verification, trusting the test certificate
  osslsigncode verify -CAfile "$work/publisher.pem" -in "$1" >"$work/verify.log" 2>&1 && return 0
  tail -n 5 "$work/verify.log" | sed 's/^/    /'
  return 1
}
reg_is() { # hive key name expected
  local found
  found=$(state reg "$prefix/$1" "$2" "$3") || return 1
  same_text "$found" "$4"
}
no_keys() { # hive key: neither the key nor any key below it
  local found
  found=$(state keys "$prefix/$1" "$2")
  [ -z "$found" ] && return 0
  echo "$found" | sed 's/^/    still there: /'
  return 1
}
link_is() { # .lnk expected-target
  [ -f "$1" ] || { echo "    missing: $1"; return 1; }
  local found
  found=$(state lnk "$1") || return 1
  same_text "$found" "$2"
}
temp_is_clean() { # no file left in the user's temporary folder
  local left
  left=$(cd "$temp_dir" && find . -type f | sort)
  [ -z "$left" ] && return 0
  echo "$left" | sed 's/^/    left behind: /'
  return 1
}

wine_env() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all LC_ALL=zh_CN.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

cleanup() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  fi
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
}

start_display() {
  rm -f "$work/display"
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { say "FAIL: Xvfb did not start"; exit 1; }
  export DISPLAY=:$(cat "$work/display")
}

# What is on screen, from a native 64-bit lister: the texts of a message box name its cause.
show_windows() {
  if [ -f "$work/windows.exe" ]; then
    say "on screen:"
    timeout 60 "$WINE64" "$work/windows.exe" </dev/null 2>/dev/null || true
  fi
}

# run_limited <limit> <label> <program> <arguments...>: runs a 32-bit program, waits for it and
# for every process it started, within <limit> seconds. Sets exit_code ("timeout" when the limit
# was reached: the windows still open are listed, then the prefix's processes are ended) and
# seconds.
run_limited() {
  local limit=$1 label=$2; shift 2
  local start; start=$(now)
  rm -f "$work/$label.code"
  set +e
  # --foreground: at the limit only the shell is stopped, so that the windows can still be listed
  timeout --foreground "$limit" sh -c '"$@" </dev/null; echo $? >"$0.code"; exec "'"$WINESERVER"'" -w' \
    "$work/$label" "$WINE32" "$@" >"$work/$label.log" 2>&1
  local rc=$?
  set -e
  seconds=$(($(now) - start))
  if [ $rc -eq 124 ]; then
    exit_code=timeout
    bad "$label: still running after ${limit}s (a message box, or a hang)"
    show_windows
    "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
  else
    exit_code=$(cat "$work/$label.code" 2>/dev/null || echo "none")
  fi
  say "$label: exit code $exit_code after ${seconds}s"
  if [ "$exit_code" != 0 ] && [ -s "$work/$label.log" ]; then
    tail -n 20 "$work/$label.log" | sed 's/^/    /'
  fi
}

register_handler() {
  if [ "${WIN32_SMOKE_HANDLER:-}" = machine ]; then return; fi
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null ||
    skip "binfmt_misc cannot be mounted in a user namespace here (it needs Linux 6.7 or later)"
  printf '%s' "$HANDLER" >/proc/sys/fs/binfmt_misc/register 2>/dev/null ||
    skip "the qemu-i386 handler cannot be registered in the user namespace"
}

# The template prefix, made once per Wine version: 64-bit with its 32-bit half, the home
# folders made real (Wine links Desktop... to $HOME), the defaults of the win64 suite, and no
# crash dialog (a crash ends the program with its code instead of waiting for a click).
make_template() {
  local template=$1 partial=$1.partial.$$
  rm -rf "$partial"
  mkdir -p "$(dirname "$template")"
  wine_env "$partial"
  local start; start=$(now)
  say "creating a prefix in $template (about 3 minutes in emulation)"
  set +e
  timeout "$PREFIX_LIMIT" sh -c '"$@" </dev/null >/dev/null 2>&1; exec "'"$WINESERVER"'" -w' \
    _ "$WINE64" wineboot -i
  local rc=$?
  set -e
  if [ $rc -ne 0 ] || [ ! -f "$partial/system.reg" ]; then
    "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    rm -rf "$partial"
    say "FAIL: the prefix was not created within ${PREFIX_LIMIT}s (exit $rc)"
    exit 1
  fi
  local d
  for d in "$partial"/drive_c/users/*/*; do
    if [ -L "$d" ]; then rm "$d"; mkdir -p "$d"; fi
  done
  local reg
  for reg in "$root/scripts/wine-defaults.reg" "$fixtures/prefix.reg"; do
    "$WINE64" regedit "Z:${reg//\//\\}" </dev/null >/dev/null 2>&1
  done
  "$WINESERVER" -w </dev/null >/dev/null 2>&1
  prefix_seconds=$(($(now) - start))
  # Another run may have finished its own template meanwhile: keep the first.
  mv -T "$partial" "$template" 2>/dev/null || rm -rf "$partial"
  unset WINEPREFIX
}

make_payload() { # file seed: 300,000 bytes, random and repeated runs mixed, the same every time
  python3 - "$1" "$2" <<'EOF'
import random, sys
r = random.Random(int(sys.argv[2]))
out = bytearray()
while len(out) < 300000:
    if r.random() < 0.5:
        out += r.randbytes(4096)
    else:
        out += (b'setup smoke %08d\r\n' % len(out)) * 200
open(sys.argv[1], 'wb').write(out[:300000])
EOF
}

build_packages() {
  rm -rf "$work/projects" "$work/packages"
  mkdir -p "$work/projects"
  cp -r "$fixtures/quzip" "$fixtures/zlib" "$work/projects/"
  make_payload "$work/projects/quzip/files/data.bin" 1
  make_payload "$work/projects/zlib/files/data.bin" 2
  # The quzip package is signed as a publisher signs it (setup.exe, and the uninstaller and the
  # libraries before they are packed), with a test certificate made here.
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/publisher.key" -out "$work/publisher.pem" -days 30 \
    -subj '/CN=Setupkit Smoke Publisher' >/dev/null 2>&1
  local p sign
  for p in quzip zlib; do
    sign=()
    [ "$p" != quzip ] || sign=(--sign "$work/publisher.pem" --sign-key "$work/publisher.key")
    dist/host/mkpackage build "$work/projects/$p/project.json" --dist "$dist" "${sign[@]}" \
      -o "$work/packages/$p/setup.exe" | sed 's/^/    /'
    dist/host/mkpackage inspect "$work/packages/$p/setup.exe" >"$work/packages/$p/inspect.json"
    check "$p: package holds a file of several chunks" most_chunks_at_least 5 \
      "$work/packages/$p/setup.exe" "$work/packages/$p/inspect.json"
  done
}

most_chunks_at_least() { # count package inspect.json: the chunks of the package's largest block
  python3 - "$@" <<'EOF'
import json, struct, sys
data = open(sys.argv[2], 'rb').read()
most = 0
for block in json.load(open(sys.argv[3]))['blocks']:
    pos, end, chunks = block['position'], block['position'] + block['length'], 0
    while pos < end:
        pos += 4 + struct.unpack_from('<I', data, pos)[0]
        chunks += 1
    most = max(most, chunks)
if most < int(sys.argv[1]):
    sys.exit(f'    the largest block has {most} chunks')
EOF
}

check_quzip_package() {
  local dir="$pf86/冒烟甲" win='C:\Program Files (x86)\冒烟甲'
  local src=$work/projects/quzip
  check "quzip: exit code 0" same_text "$exit_code" 0
  check "quzip: 说明.txt installed" same_file "$dir/说明.txt" "$src/files/说明.txt"
  check "quzip: data.bin decoded chunk by chunk by quzip.dll" same_file "$dir/数据/data.bin" "$src/files/data.bin"
  check "quzip: empty folder 日志 created" test -d "$dir/日志"
  check "quzip: HKLM value in the 32-bit view" \
    reg_is system.reg 'Software\Wow6432Node\SetupKitSmoke\冒烟甲' Path "$win\\"
  check "quzip: nothing in the 64-bit view" no_keys system.reg 'Software\SetupKitSmoke'
  check "quzip: HKCU number value" reg_is user.reg 'Software\SetupKitSmoke\冒烟甲' Count dword:12345678
  check "quzip: start-menu shortcut" link_is "$programs/冒烟甲/说明.lnk" "$win\\说明.txt"
  check "quzip: uninstaller shortcut" link_is "$programs/冒烟甲/卸载冒烟甲.lnk" "$win\\卸载冒烟甲.exe"
  check "quzip: setup.exe is signed" signed_by_test_publisher "$work/packages/quzip/setup.exe"
  check "quzip: the installed uninstaller is signed" signed_by_test_publisher "$dir/卸载冒烟甲.exe"
  local key='Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\8E1D5C2A-3B4F-4C6D-9A7E-1F2B3C4D5E6F'
  check "quzip: Uninstall key DisplayName" reg_is system.reg "$key" DisplayName "冒烟甲1.0"
  check "quzip: Uninstall key Install Dir" reg_is system.reg "$key" "Install Dir" "$win"
  check "quzip: Uninstall key DisplayIcon" reg_is system.reg "$key" DisplayIcon "$win\\卸载冒烟甲.exe"
  local command
  command=$(state reg "$prefix/system.reg" "$key" UninstallString || true)
  check "quzip: Uninstall key UninstallString names the uninstaller" same_text "${command//\"/}" "$win\\卸载冒烟甲.exe"
  local expected found
  expected=$(cat <<EOF
product 冒烟甲
key 8E1D5C2A-3B4F-4C6D-9A7E-1F2B3C4D5E6F
folder 0x0000 $win
folder 0x0000 $win\\日志
file 0x0004 $win\\说明.txt
folder 0x0000 $win\\数据
file 0x0004 $win\\数据\\data.bin
folder 0x0000 $win_programs\\冒烟甲
file 0x0000 $win_programs\\冒烟甲\\说明.lnk
file 0x0000 $win_programs\\冒烟甲\\卸载冒烟甲.lnk
registry 计算机\\HKEY_LOCAL_MACHINE\\SOFTWARE\\SetupKitSmoke\\冒烟甲 | Path
registry 计算机\\HKEY_CURRENT_USER\\Software\\SetupKitSmoke\\冒烟甲 | Count
EOF
)
  found=$(state unslog "$dir/卸载冒烟甲.log" 2>&1 || true)
  check "quzip: uninstall log lists every folder, file, shortcut and value" same_text "$found" "$expected"
  check "quzip: temporary files removed at exit" temp_is_clean
}

check_zlib_package() {
  local dir="$pf86/冒烟乙" win='C:\Program Files (x86)\冒烟乙'
  local src=$work/projects/zlib
  check "zlib: exit code 0" same_text "$exit_code" 0
  check "zlib: settings.ini installed" same_file "$dir/settings.ini" "$src/files/settings.ini"
  check "zlib: data.bin installed" same_file "$dir/data.bin" "$src/files/data.bin"
  check "zlib: binary value in the 32-bit view" \
    reg_is system.reg 'Software\Wow6432Node\SetupKitSmoke\冒烟乙' Signature hex:de,ad,be,ef
  check "zlib: desktop shortcut" link_is "$desktop/冒烟乙设置.lnk" "$win\\settings.ini"
  check "zlib: no uninstaller when it is not enabled" no_keys system.reg \
    'Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\4A6B8C0D'
  check "zlib: support files, libraries and music removed at exit" temp_is_clean
}

check_uninstall() {
  check "uninstall: exit code 0" same_text "$exit_code" 0
  check "uninstall: install folder removed" absent "$pf86/冒烟甲"
  check "uninstall: start-menu folder removed" absent "$programs/冒烟甲"
  check "uninstall: HKLM values removed" no_keys system.reg 'Software\Wow6432Node\SetupKitSmoke\冒烟甲'
  check "uninstall: HKCU values removed" no_keys user.reg 'Software\SetupKitSmoke\冒烟甲'
  check "uninstall: Uninstall key removed" no_keys system.reg \
    'Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\8E1D5C2A'
  check "uninstall: the other product untouched" same_file "$pf86/冒烟乙/data.bin" "$work/projects/zlib/files/data.bin"
  check "uninstall: the other product's value untouched" \
    reg_is system.reg 'Software\Wow6432Node\SetupKitSmoke\冒烟乙' Signature hex:de,ad,be,ef
}

inner() {
  local t0; t0=$(now)
  register_handler
  local v32
  v32=$(timeout 120 "$WINE32" --version 2>/dev/null) ||
    skip "the 32-bit Wine loader does not start through qemu-i386"
  say "32-bit $v32 runs through qemu-i386"

  mkdir -p "$work"
  trap cleanup EXIT
  build_packages
  if command -v x86_64-w64-mingw32-gcc >/dev/null; then
    x86_64-w64-mingw32-gcc -O1 -o "$work/windows.exe" "$fixtures/windows.c" || rm -f "$work/windows.exe"
  fi
  start_display

  local key
  key=$(printf '%s-%s-r%s' "$("$WINE64" --version)" "$v32" "$prefix_recipe" | tr -c 'A-Za-z0-9.~_-' '_')
  local template=$cache/win32-smoke-prefix/$key
  prefix_seconds=0
  local prefix_note="copied from $template"
  if [ ! -f "$template/system.reg" ]; then
    make_template "$template"
    prefix_note="created in ${prefix_seconds}s"
  fi
  prefix=$work/prefix
  rm -rf "$prefix"
  cp -a "$template" "$prefix"
  wine_env "$prefix"
  local user; user=$(id -un)
  pf86="$prefix/drive_c/Program Files (x86)"
  programs="$prefix/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  win_programs="C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
  desktop="$prefix/drive_c/users/$user/Desktop"
  temp_dir="$prefix/drive_c/users/$user/Temp"
  mkdir -p "$temp_dir"
  say "prefix $prefix_note"

  local times=()
  run_limited "$SETUP_LIMIT" quzip "$work/packages/quzip/setup.exe" -1
  times+=("quzip setup ${seconds}s")
  check_quzip_package
  run_limited "$SETUP_LIMIT" zlib "$work/packages/zlib/setup.exe" -1
  times+=("zlib setup ${seconds}s")
  check_zlib_package
  if [ -f "$pf86/冒烟甲/卸载冒烟甲.exe" ]; then
    run_limited "$UNINSTALL_LIMIT" uninstall 'C:\Program Files (x86)\冒烟甲\卸载冒烟甲.exe' /S
    times+=("uninstall ${seconds}s")
    check_uninstall
  else
    bad "uninstall: no installed uninstaller to run"
  fi

  local total=$(($(now) - t0))
  say "times: prefix ${prefix_note}, ${times[*]}, total ${total}s"
  echo "win32 smoke: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

if [ "${1:-}" = --inner ]; then inner; else outer; fi
