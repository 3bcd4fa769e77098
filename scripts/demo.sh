#!/usr/bin/env bash
# The main job: package the example product examples/demo with mkpackage, run its setup.exe under
# wine64 on a virtual display the way a user starts it, go through every page of its wizard with
# the mouse, keep a screenshot of each, and show where the product went.
#   scripts/demo.sh            screenshots in build/demo/screenshots
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/step.sh
STEP_TAG=demo

scripts/bootstrap.sh
for preset in host-release win64; do
  step "configuring $preset" cmake --preset "$preset"
  step "building $preset" cmake --build --preset "$preset"
done

out=$PWD/build/demo
shots=$out/screenshots
rm -rf "$out/package" "$shots"
mkdir -p "$shots"
dist/host/mkpackage build examples/demo/demo.json --dist dist/win64 -o "$out/package/setup.exe"

wine_dir=$out/wine
trap 'scripts/wine-env.sh stop "$wine_dir"' EXIT
scripts/wine-env.sh start "$wine_dir"
export SETUPKIT_WINE_DIR=$wine_dir DISPLAY=:$(cat "$wine_dir/display")

# The first window with exactly this title, once it is there.
window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no window \"$1\" appeared" >&2
  return 1
}

# A left click at a point of a window's client area (client width and height given): the
# window is drawn by Wine itself, with equal borders left, right and below.
click() {
  local id=$1 width=$2 height=$3 x=$4 y=$5 X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$id")"
  local border=$(((WIDTH - width) / 2))
  xdotool mousemove $((X + border + x)) $((Y + HEIGHT - height - border + y)) click 1
}

# Brings a window to the front by a click on the middle of its caption bar.
activate() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + 8)) click 1
}

shot() {
  sleep "${2:-1}"
  import -window root "$shots/$1.png"
  echo "  $shots/$1.png"
}

# The wizard's buttons (client 511 x 335): Next (also "I agree" and "Install") and Cancel
# (also "Finish"); the first finish option's label.
wizard_next() { click "$(window "$wizard")" 511 335 369 315; }
wizard_finish() { click "$(window "$wizard")" 511 335 460 315; }
first_finish_option() { click "$(window "$wizard")" 511 335 196 182; }

echo "running setup.exe (no parameter: it relaunches itself elevated, as on a user's machine)"
scripts/wine-run.sh "$out/package/setup.exe" &
setup=$!

echo "screenshots:"
language=$(window "语言选择")
shot 01-language
click "$language" 396 141 229 116 # OK: Chinese, the first language

wizard="“演示软件”安装向导"
window "$wizard" >/dev/null
pages=(02-welcome 03-agreement 04-readme 05-start-menu-folder 06-components 07-install-folder 08-additional-tasks)
for page in "${pages[@]}"; do
  shot "$page"
  wizard_next
done
shot 09-ready
wizard_next # Install
shot 10-progress 0.4 # the component program runs first, so the run is under way here
drive_c=$wine_dir/prefix/drive_c
folder="$drive_c/Program Files (x86)/演示软件"
for _ in $(seq 300); do [ -f "$folder/卸载演示软件.log" ] && break; sleep 0.1; done # the run's last step
shot 11-finish
# The example's program waits for a key in a console window: leave it unstarted. The readme
# option stays, though this Wine opens no .txt file.
first_finish_option
shot 12-finish-option-cleared 0.5
wizard_finish

message=$(window "演示软件")
shot 13-closing-message
activate "$message"
xdotool key Return # OK
set +e
wait "$setup"
code=$?
set -e
echo "setup.exe ended with exit code $code"

echo "installed into C:\\Program Files (x86)\\演示软件:"
find "$folder" | sed "s|$drive_c|C:|" | sort
echo "shortcuts:"
find "$drive_c/users" -path '*演示软件*' \( -name '*.lnk' -o -name '*.url' \) | sed "s|$drive_c|C:|" | sort
echo "registry values written:"
for key in 'HKCU\Software\DemoSoft\演示软件' 'HKLM\SOFTWARE\DemoSoft\演示软件' \
  'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\6F1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D'; do
  # reg.exe writes in the console's code page, 936 here
  scripts/wine-run.sh reg query "$key" /reg:32 2>/dev/null | iconv -f GBK -t UTF-8 | tr -d '\r' | grep -v '^$' ||
    echo "  (no $key)"
done
[ "$code" -eq 0 ]
