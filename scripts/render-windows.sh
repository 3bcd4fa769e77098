#!/usr/bin/env bash
# Renders every window and wizard page of the example product (examples/demo) to PNG files, once
# for each of its languages, in a private Wine environment on a virtual display.
#   scripts/render-windows.sh [--dpi N] [output folder]   (default: 96 DPI, build/render)
# With --dpi the prefix's system DPI is N (144 is 150 %, 192 is 200 %) and the virtual screen
# grows by the same factor, as a display of that DPI would be.
# Needs the host-release and win64 builds (scripts/bootstrap.sh, then the presets), Xvfb, ImageMagick's
# "import" and the fonts-wqy-zenhei fonts.
set -euo pipefail
cd "$(dirname "$0")/.."
dpi=96
if [ "${1:-}" = --dpi ]; then
  dpi=${2:?--dpi needs a number}
  shift 2
fi
case $dpi in
  '' | *[!0-9]*) echo "render-windows.sh: the DPI must be a number, not '$dpi'" >&2; exit 2 ;;
esac
if [ "$dpi" -lt 48 ] || [ "$dpi" -gt 480 ]; then
  echo "render-windows.sh: a DPI of $dpi is outside 48..480" >&2; exit 2
fi
out=${1:-build/render}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$PWD/build/render-work
export SETUPKIT_SCREEN="$((1024 * dpi / 96))x$((768 * dpi / 96))x24"

cmake --preset host-release >/dev/null && cmake --build --preset host-release >/dev/null
cmake --build build/win64 --target render_windows setup >/dev/null

rm -rf "$work/package"
mkdir -p "$work"
dist/host/mkpackage build examples/demo/demo.json --dist dist/win64 --carrier side-file -o "$work/package" >/dev/null 2>&1

wine_dir=$work/wine
trap 'scripts/wine-env.sh stop "$wine_dir"' EXIT
scripts/wine-env.sh start "$wine_dir"
export SETUPKIT_WINE_DIR=$wine_dir

# Message boxes are the system's own and use its dialog font: give it the face that draws
# Chinese well at 12 pixels here, as SimSun does on Windows. The system DPI is read by each
# program as it starts.
cat >"$work/fonts.reg" <<EOF
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Shell Dlg"="WenQuanYi Zen Hei Sharp"
"MS Shell Dlg 2"="WenQuanYi Zen Hei Sharp"
"Tahoma"="WenQuanYi Zen Hei Sharp"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:$(printf %08x "$dpi")

[HKEY_CURRENT_CONFIG\Software\Fonts]
"LogPixels"=dword:$(printf %08x "$dpi")
EOF
scripts/wine-run.sh regedit "Z:$(tr / '\\' <<<"$work/fonts.reg")" </dev/null >/dev/null 2>&1

package="Z:$(tr / '\\' <<<"$work/package")"
# One run per line of the language file's [Language] section.
languages=$(LC_ALL=C sed -n '/^\[Language\]/,/^\[/{/^[^[;].*=/p}' examples/demo/lang/language.ini | wc -l)
for ((language = 0; language < ${languages:-1}; language++)); do
  coproc RENDER { scripts/wine-run.sh build/win64/tests/wizard/render_windows.exe "$package" "$language" 2>/dev/null; }
  while IFS= read -r line <&"${RENDER[0]}"; do
    line=${line%$'\r'}
    case $line in
      "SHOT "*)
        import -display ":$(cat "$wine_dir/display")" -window root "$out/${line#SHOT }.png"
        echo "$out/${line#SHOT }.png"
        echo next >&"${RENDER[1]}" ;;
      DONE) break ;;
    esac
  done
  wait "$RENDER_PID" || { echo "render_windows failed" >&2; exit 1; }
done
