#!/usr/bin/env bash
# Installs what is missing, builds Tapestra and runs it under Wine: on your X
# display when there is one, else on a private Xvfb display. It prints where the
# browser's wallpaper file and Windows' copy of the desktop background lie and
# where the archive goes; copy a bitmap to the first or a JPEG to the second and
# watch it archived in the third. Ctrl-C ends Tapestra the orderly way (the
# session-end messages, so option.ini is written), then the Wine bed.
#
# Tapestra itself, its option.ini and the archive live in build/run/ (or in the
# folder TAPESTRA_RUN_DIR names) and carry over from one run to the next; the
# Wine prefix is made afresh for every run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/setup.sh
bash scripts/build.sh x86_64 Tapestra >/dev/null

install="${TAPESTRA_RUN_DIR:-$root/build/run}"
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

# The browser's folder and Windows' Themes folder in this prefix's roaming
# application data; Tapestra watches the Themes folder only where it exists
# when it starts.
roaming="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"
browser="$roaming/Microsoft/Internet Explorer"
themes="$roaming/Microsoft/Windows/Themes"
mkdir -p "$browser" "$themes"

cat <<INFO
Tapestra is running (display $DISPLAY).
  Watched file:   $browser/Internet Explorer 壁紙.bmp
  Desktop copy:   $themes/TranscodedWallpaper
  Archive folder: $install/archive/
Copy a .bmp file to the watched file or a JPEG to the desktop copy to see it
archived; Ctrl-C ends Tapestra.
INFO

# What the script says once Tapestra runs (`say --error` on the error output).
# Its output may be gone by the time it ends: run as "scripts/run.sh | tee
# run.log", the Ctrl-C that ends Tapestra ends tee too. The message then goes to
# the terminal, when there is one, and otherwise to run.log in the run folder;
# the orderly end goes on either way.
say() {
  local stream=1
  if [ "$1" = --error ]; then
    stream=2
    shift
  fi
  { printf '%s\n' "$*" >&"$stream"; } 2>/dev/null && return 0
  { printf '%s\n' "$*" >/dev/tty; } 2>/dev/null && return 0
  { printf '%s\n' "$*" >>"$install/run.log"; } 2>/dev/null || true
}

# Tapestra writes option.ini only as it ends, and Wine rewrites the file only
# where a value changed: a file that changed during the run was written.
ini_state() {
  stat -c %y "$install/option.ini"
  cksum <"$install/option.ini"
}
ini_before=$(ini_state)

# Says whether Tapestra, which has ended, wrote option.ini.
report_settings() {
  if [ "$(ini_state)" != "$ini_before" ]; then
    say "Tapestra ended; settings written to $install/option.ini"
  else
    say "Tapestra ended; $install/option.ini was not written (no setting changed, or writing it failed)"
  fi
}

# Tapestra, like the X server and Wine's services, in a session of its own:
# a Ctrl-C typed in this terminal reaches this script alone, which then ends
# Tapestra the way Windows does when the user logs off.
setsid "$WINE64" "$install/Tapestra.exe" </dev/null >"$install/tapestra.log" 2>&1 &
app=$!
# From here on, a write to an output whose reader has gone must not end the
# script (SIGPIPE would, with Tapestra still running and option.ini not written):
# it fails, and say finds another way.
trap '' PIPE

# Waits up to $1 seconds for Tapestra to end; false while it is still running.
app_ended_within() {
  local tenths=$(($1 * 10))
  while [ "$tenths" -gt 0 ] && kill -0 "$app" 2>/dev/null; do
    sleep 0.1
    tenths=$((tenths - 1))
  done
  ! kill -0 "$app" 2>/dev/null
}

stop() {
  # A second Ctrl-C must not cut the orderly end short, nor reach wineboot.
  trap '' INT TERM
  say "Ending Tapestra..."
  # WM_QUERYENDSESSION and WM_ENDSESSION to every program of the prefix; Tapestra
  # writes option.ini while it answers them, and wineboot waits for the answers.
  "$WINE64" wineboot -e </dev/null >"$WINE_ENV_RUN_DIR/wineboot-end.log" 2>&1 || true
  if app_ended_within 20; then
    report_settings
    exit 0
  fi
  kill "$app" 2>/dev/null || true
  say --error "Tapestra did not end within 20 s and was killed; $install/option.ini was not written"
  exit 1
}
trap stop INT TERM
status=0
wait "$app" || status=$?
# Ended from its own menu.
if [ "$status" -eq 0 ]; then
  report_settings
else
  say --error "Tapestra ended with status $status (see $install/tapestra.log)"
  exit "$status"
fi
