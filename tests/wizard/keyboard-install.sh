#!/usr/bin/env bash
# The example product installed with the keyboard alone, as a user without a mouse does it: key
# presses (xdotool) to the windows on the virtual display, never a click. Enter through every
# page, Escape with the cancel question answered by Enter (it stays), Tab out of the licence text
# and back, Escape inside it, Space on the finish option that would start the program. A
# screenshot of each page shows where the focus is.
#   keyboard-install.sh <mkpackage> <dist folder> <example project> <output folder>
# The product is installed in a Wine environment of its own, so that the other tests, which
# install the same example, find a machine without it.
set -euo pipefail
mkpackage=$1 dist=$2 project=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
shots=$out/screenshots
rm -rf "$out"
mkdir -p "$shots"
wine_dir=$out/wine
"$here/../../scripts/wine-env.sh" start "$wine_dir"
export SETUPKIT_WINE_DIR=$wine_dir DISPLAY=:$(cat "$wine_dir/display")
# No window manager runs on the virtual display, and Wine waits for one to hand out the
# activation: a console window that a component program opened and closed leaves the foreground
# with nobody, whatever the wizard does. Told not to wait, Wine activates the window that gets
# the keyboard focus, as a window manager would.
"$here/../../scripts/wine-run.sh" reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /d N /f \
  </dev/null >/dev/null 2>&1
setup=
stop() {
  [ -z "$setup" ] || kill "$setup" 2>/dev/null || true
  "$here/../../scripts/wine-env.sh" stop "$wine_dir"
}
trap stop EXIT
"$mkpackage" build "$project" --dist "$dist" -o "$out/package/setup.exe" >/dev/null 2>&1

fail() { echo "keyboard-install: $*" >&2; exit 1; }

# The first visible window with exactly this title, once it is there.
window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  fail "no window \"$1\" appeared"
}

gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the window \"$1\" is still there"
}

# Keys to a window: it gets the keyboard focus first, as a click on it would give (no click).
keys() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  sleep 0.2
  xdotool key --delay 150 "$@"
  sleep 0.5
}

shot() {
  sleep "${2:-0.6}"
  import -window root "$shots/$1.png"
}

wizard_title="“演示软件”安装向导"
question_title="演示软件"
log="Z:$(tr / '\\' <<<"$out/setup.log")"

# A parameter keeps setup.exe from starting an elevated copy of itself.
"$here/../../scripts/wine-run.sh" "$out/package/setup.exe" "/LOG=$log" </dev/null >/dev/null 2>&1 &
setup=$!

language=$(window "语言选择")
shot 01-language
keys "$language" Return # OK is the default: Chinese, the first language

wizard=$(window "$wizard_title")
shot 02-welcome
keys "$wizard" Escape
box=$(window "$question_title")
shot 03-cancel-question
keys "$box" Return # the default answer is No
gone "$question_title"
window "$wizard_title" >/dev/null || fail "Enter in the cancel question ended the wizard"

keys "$wizard" Return
shot 04-agreement # the focus in the licence text
keys "$wizard" Tab
shot 05-agreement-tab # out of the text, onto Previous
keys "$wizard" shift+Tab Next Escape # back in, scrolled, and Escape inside the text
box=$(window "$question_title")
keys "$box" Return
gone "$question_title"
shot 06-agreement-after-escape # the licence still shown, the focus back in it
keys "$wizard" Return
pages=(07-readme 08-start-menu-folder 09-components 10-install-folder 11-additional-tasks 12-ready)
for page in "${pages[@]}"; do
  shot "$page"
  keys "$wizard" Return
done
shot 13-progress 0.4
drive_c=$wine_dir/prefix/drive_c
folder="$drive_c/Program Files (x86)/演示软件"
for _ in $(seq 300); do [ -f "$folder/卸载演示软件.log" ] && break; sleep 0.1; done
[ -f "$folder/卸载演示软件.log" ] || fail "the installation did not finish"
shot 14-finish 1
keys "$wizard" space # the first option, "运行演示软件", cleared
shot 15-finish-option-cleared
keys "$wizard" Return # 完成

message=$(window "$question_title") # the closing message
shot 16-closing-message
keys "$message" Return
set +e
wait "$setup"
code=$?
set -e
setup=
[ "$code" -eq 0 ] || fail "setup.exe ended with exit code $code"
[ -f "$folder/demo.bat" ] || fail "the program was not installed"
sleep 2
pgrep -f 'demo\.bat' >/dev/null && fail "the program was started although its option was cleared"
echo "keyboard-install: installed with the keyboard alone; screenshots in $shots"
