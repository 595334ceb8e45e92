#!/usr/bin/env bash
# Installs what is missing, builds Tapestra and runs it under Wine: on your X
# display when there is one, else on a private Xvfb display. It prints where the
# browser's wallpaper file lies and where the archive goes; copy a bitmap to the
# first and watch it archived in the second. Ctrl-C ends Tapestra the orderly way
# (the session-end messages, so option.ini is written), then the Wine bed.
#
# Tapestra itself, its option.ini and the archive live in build/run/ and carry
# over from one run to the next; the Wine prefix is made afresh for every run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/setup.sh
bash scripts/build.sh x86_64 Tapestra >/dev/null

install="$root/build/run"
mkdir -p "$install/archive"
cp build/x86_64/bin/Tapestra.exe "$install/"

. scripts/wine-env.sh
wine_env_setup build/x86_64 auto
trap 'wine_env_teardown' EXIT

# The archive folder is a Unix folder reached through Wine's Z: drive, so the
# archive outlives the prefix. A first run writes only that one key; the rest
# are Tapestra's own defaults.
if [ ! -f "$install/option.ini" ]; then
  printf '[General]\r\nSaveDir=%s\\\r\n' "$("$WINE64" winepath -w "$install/archive" 2>/dev/null | tr -d '\r')" \
    >"$install/option.ini"
fi

# The browser's folder in this prefix's roaming application data.
roaming="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"
browser="$roaming/Microsoft/Internet Explorer"
mkdir -p "$browser"

cat <<INFO
Tapestra is running (display $DISPLAY).
  Watched file:   $browser/Internet Explorer 壁紙.bmp
  Archive folder: $install/archive/
Copy a .bmp file to the watched file to see it archived; Ctrl-C ends Tapestra.
INFO

# Its own session, so that Ctrl-C reaches this script and not Wine directly.
setsid "$WINE64" "$install/Tapestra.exe" </dev/null >"$install/tapestra.log" 2>&1 &
app=$!

stop() {
  trap - INT TERM
  echo "Ending Tapestra..."
  "$WINE64" wineboot -e </dev/null >/dev/null 2>&1 || true
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill "$app" 2>/dev/null || true
  echo "Settings written to $install/option.ini"
}
trap stop INT TERM
wait "$app" || true
