#!/usr/bin/env bash
# A private Wine bed for running Tapestra and its Windows tests on Linux:
# a Japanese locale, a Wine prefix of its own, its own HOME and, when asked
# for or when there is no usable X display, a private Xvfb display.
#
# WINE_ENV_LOCALE chooses another locale for the bed: en_US.UTF-8 makes an
# English Windows (code page 1252, English display language). Default
# ja_JP.UTF-8 (code page 932).
#
# Sourced by the test and run scripts:
#
#     . scripts/wine-env.sh
#     wine_env_setup build/x86_64 private    # or "auto": keep a working $DISPLAY
#     "$WINE64" some.exe </dev/null >log 2>&1
#     wine_env_teardown
#
# or run one command inside a bed that is torn down afterwards:
#
#     scripts/wine-env.sh build/x86_64 private -- ctest --test-dir build/x86_64 -R e2e
#
# The locale and a booted template prefix are cached in BUILD_DIR/wine-cache;
# every set-up copies the template into a fresh folder under BUILD_DIR/wine-runs
# that teardown removes again.
#
# Wine's background services inherit the standard streams of the process that
# starts them, and whoever reads a pipe shared with them waits for ever.  So
# every Wine process started here gets /dev/null or a file, never a pipe, and
# the services are started here before any test runner gets the chance.

# The variables set-up changes; teardown gives them their old values back.
_WINE_ENV_SAVED_VARS="HOME DISPLAY LC_ALL LOCPATH WINEPREFIX WINEDEBUG WINEDLLOVERRIDES WINE64"

_wine_env_log() {
    printf 'wine-env: %s\n' "$*" >&2
}

_wine_env_save_vars() {
    local name
    for name in $_WINE_ENV_SAVED_VARS; do
        if [ -n "${!name+set}" ]; then
            eval "_WINE_ENV_OLD_$name=\${$name}"
            eval "_WINE_ENV_HAD_$name=1"
        else
            eval "_WINE_ENV_HAD_$name=0"
        fi
    done
}

_wine_env_restore_vars() {
    local name had
    for name in $_WINE_ENV_SAVED_VARS; do
        had="_WINE_ENV_HAD_$name"
        if [ "${!had:-0}" = 1 ]; then
            eval "export $name=\${_WINE_ENV_OLD_$name}"
        else
            unset "$name"
        fi
        unset "_WINE_ENV_OLD_$name" "_WINE_ENV_HAD_$name"
    done
}

_wine_env_find_loader() {
    local loader
    loader=$(dpkg -L wine64 2>/dev/null | grep 'wine/wine64$' | head -n 1) || true
    if [ -z "$loader" ] || [ ! -x "$loader" ]; then
        _wine_env_log "the 64-bit Wine loader was not found (is the wine64 package installed?)"
        return 1
    fi
    if ! command -v wineserver >/dev/null 2>&1; then
        _wine_env_log "wineserver is not on PATH"
        return 1
    fi
    export WINE64="$loader"
}

# The bed's locale, NAME.UTF-8: ja_JP.UTF-8 unless WINE_ENV_LOCALE names another.
_wine_env_locale_name() {
    printf '%s\n' "${WINE_ENV_LOCALE:-ja_JP.UTF-8}"
}

# Wine decodes Unix file names through the C library's locale; without a
# ja_JP.UTF-8 locale it takes them as 7-bit ASCII and no Japanese name opens
# (nor, in the English bed, any name beyond ASCII). The locale is built once
# into the cache from the sources of the locales package, with no change to
# the system.
_wine_env_locale() {
    local cache="$1/locale" name
    name=$(_wine_env_locale_name)
    case "$name" in
        *_*.UTF-8) ;;
        *) _wine_env_log "WINE_ENV_LOCALE must name a UTF-8 locale such as en_US.UTF-8, not '$name'"; return 1 ;;
    esac
    if [ ! -f "$cache/$name/LC_CTYPE" ]; then
        mkdir -p "$cache"
        local work
        work=$(mktemp -d "$cache/build.XXXXXX") || return 1
        # localedef exits with 1 for mere warnings; the files it leaves decide.
        localedef -i "${name%.UTF-8}" -f UTF-8 "$work/$name" </dev/null >"$work.log" 2>&1 || true
        if [ ! -f "$work/$name/LC_CTYPE" ]; then
            _wine_env_log "localedef could not build $name (see $work.log; is the locales package installed?)"
            rm -rf "$work"
            return 1
        fi
        # Another run may have finished first; either copy is good.
        mv -T "$work/$name" "$cache/$name" 2>/dev/null || true
        rm -rf "$work" "$work.log"
    fi
    export LOCPATH="$cache"
    # Bash applies LC_ALL to itself too, and its C library does not see the
    # LOCPATH just exported; the warning it prints about that is noise.
    export LC_ALL="$name" 2>/dev/null
}

_wine_env_display_works() {
    [ -n "${DISPLAY:-}" ] || return 1
    command -v xdotool >/dev/null 2>&1 || return 1
    timeout 5 xdotool getdisplaygeometry </dev/null >/dev/null 2>&1
}

# Starts Xvfb on a display number that it picks itself (-displayfd) and
# exports DISPLAY.
_wine_env_xvfb() {
    local run="$1" fifo="$1/displayfd" number=""
    mkfifo "$fifo" || return 1
    # A session of its own, as for Wine's services: a Ctrl-C typed in the
    # terminal that started the bed must not end the display under the programs.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
        3>"$fifo" </dev/null >"$run/xvfb.log" 2>&1 &
    WINE_ENV_XVFB_PID=$!
    read -r -t 10 number <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$number" ]; then
        _wine_env_log "Xvfb did not start (see $run/xvfb.log)"
        return 1
    fi
    export DISPLAY=":$number"
}

# The prefix registry must say Managed=N for the X11 driver before Wine's
# explorer first starts: with no window manager, managed windows stall on
# every hide and close.
_wine_env_write_user_reg() {
    printf '%s\n' \
        'WINE REGISTRY Version 2' \
        ';; All keys relative to REGISTRY\\User\\S-1-5-21-0-0-0-1000' \
        '' \
        '#arch=win64' \
        '' \
        '[Software\\Wine\\X11 Driver]' \
        '"Managed"="N"' \
        '' >"$1/user.reg"
}

# Stops the wineserver of the prefix in $WINEPREFIX and every process in it.
_wine_env_stop_server() {
    timeout 10 wineserver -k </dev/null >/dev/null 2>&1 || true
    timeout 10 wineserver -w </dev/null >/dev/null 2>&1 || true
}

# The folder that holds the wineserver socket of prefix $1: Debian's Wine
# names its parent in the prefix's "wineserver" file, and the folder itself
# after the prefix's device and inode.
_wine_env_server_dir() {
    local tag
    tag=$(cat "$1/wineserver" 2>/dev/null) || return 0
    case "$tag" in
        wine-*) ;;
        *) return 0 ;;
    esac
    printf '%s/%s/server-%s-%x\n' "${TMPDIR:-/tmp}" "$tag" "$(stat -c %D "$1")" "$(stat -c %i "$1")"
}

# Builds the template prefix once: a booted prefix whose user folders are
# plain folders rather than links into the HOME that booted it. Inside
# scripts/i386.sh, which names Wine's 32-bit loader in WINE_ENV_WINE32, it is a
# template of its own, booted by that loader so that its 32-bit half (syswow64)
# is set up as well; a prefix booted without it runs no 32-bit program. A
# locale other than the Japanese one has templates of its own: wineboot writes
# the locale's settings and fonts into the prefix.
_wine_env_template() {
    local cache="$1" version template lock_fd work user server_dir boot_loader="$WINE64" kind="" name
    version=$(dpkg-query -W -f='${Version}' wine64 2>/dev/null | tr -c 'A-Za-z0-9.+-' '_')
    if [ -n "${WINE_ENV_WINE32:-}" ]; then
        boot_loader="$WINE_ENV_WINE32"
        kind=-wow64
    fi
    name=$(_wine_env_locale_name)
    [ "$name" = ja_JP.UTF-8 ] || kind="$kind-${name%.UTF-8}"
    template="$cache/prefix-$version$kind"
    WINE_ENV_TEMPLATE="$template"
    [ -f "$template/.tapestra-template" ] && return 0

    exec {lock_fd}>"$cache/template$kind.lock"
    if ! flock -w 300 "$lock_fd"; then
        exec {lock_fd}>&-
        _wine_env_log "timed out waiting for another run to build the template prefix"
        return 1
    fi
    if [ ! -f "$template/.tapestra-template" ]; then
        if [ -n "${WINE_ENV_WINE32:-}" ]; then
            _wine_env_log "building the 32-and-64-bit template prefix (once; about 30 s)"
        else
            _wine_env_log "building the template prefix (once; about 10 s)"
        fi
        work=$(mktemp -d "$cache/template.XXXXXX")
        mkdir -p "$work/pfx" "$work/home"
        _wine_env_write_user_reg "$work/pfx"
        WINEPREFIX="$work/pfx" HOME="$work/home" wineserver -p </dev/null >/dev/null 2>&1
        WINEPREFIX="$work/pfx" HOME="$work/home" "$boot_loader" wineboot -i </dev/null >/dev/null 2>&1
        server_dir=$(_wine_env_server_dir "$work/pfx")
        WINEPREFIX="$work/pfx" _wine_env_stop_server
        [ -n "$server_dir" ] && rm -rf "$server_dir"
        user=$(id -un)
        local link
        for link in "$work/pfx/drive_c/users/$user"/*; do
            if [ -L "$link" ]; then
                rm -f "$link"
                mkdir -p "$link"
            fi
        done
        if [ -f "$work/pfx/system.reg" ] && [ -d "$work/pfx/drive_c/windows/system32" ] &&
            { [ -z "${WINE_ENV_WINE32:-}" ] || [ -f "$work/pfx/drive_c/windows/syswow64/kernel32.dll" ]; }; then
            touch "$work/pfx/.tapestra-template"
            rm -rf "$template"
            mv -T "$work/pfx" "$template"
        else
            _wine_env_log "wineboot did not create a prefix"
        fi
        rm -rf "$work"
    fi
    exec {lock_fd}>&-
    [ -f "$template/.tapestra-template" ]
}

# Copies the template; the two big folders of system files are hard-linked,
# as Wine only reads them, and everything else is copied so that nothing a
# run writes reaches the template.
_wine_env_clone_template() {
    local template="$1" prefix="$2" entry name
    mkdir -p "$prefix"
    _wine_env_copy_except "$template" "$prefix" drive_c
    mkdir -p "$prefix/drive_c"
    _wine_env_copy_except "$template/drive_c" "$prefix/drive_c" windows
    mkdir -p "$prefix/drive_c/windows"
    _wine_env_copy_except "$template/drive_c/windows" "$prefix/drive_c/windows" system32 syswow64
    for name in system32 syswow64; do
        entry="$template/drive_c/windows/$name"
        if [ -d "$entry" ]; then
            cp -al "$entry" "$prefix/drive_c/windows/$name" || return 1
        fi
    done
}

# Copies the entries of folder $1 into folder $2, leaving out the names given after them.
_wine_env_copy_except() {
    local from="$1" to="$2" entry base skip excluded
    shift 2
    while IFS= read -r -d '' entry; do
        base=${entry##*/}
        skip=0
        for excluded in "$@"; do
            [ "$base" = "$excluded" ] && skip=1
        done
        [ "$skip" = 1 ] || cp -a "$entry" "$to/" || return 1
    done < <(find "$from" -mindepth 1 -maxdepth 1 -print0)
}

# wine_env_setup BUILD_DIR [private|auto]
#   private: always a new Xvfb display (what tests use);
#   auto:    the current $DISPLAY when an X server answers on it, else Xvfb.
# Exports WINE64, WINEPREFIX, HOME, DISPLAY, LOCPATH, LC_ALL, WINEDEBUG,
# WINEDLLOVERRIDES and WINE_ENV_RUN_DIR (the run's folder).
wine_env_setup() {
    local build="${1:-}" mode="${2:-auto}"
    if [ -z "$build" ]; then
        _wine_env_log "usage: wine_env_setup BUILD_DIR [private|auto]"
        return 2
    fi
    case "$mode" in
        private|auto) ;;
        *) _wine_env_log "display mode must be private or auto, not '$mode'"; return 2 ;;
    esac
    if [ -n "${WINE_ENV_RUN_DIR:-}" ]; then
        _wine_env_log "a bed is already set up in $WINE_ENV_RUN_DIR"
        return 1
    fi
    mkdir -p "$build" || return 1
    build=$(cd "$build" && pwd) || return 1
    local cache="$build/wine-cache"
    mkdir -p "$cache" "$build/wine-runs" || return 1

    _wine_env_save_vars
    WINE_ENV_RUN_DIR=$(mktemp -d "$build/wine-runs/run.XXXXXX") || { _wine_env_restore_vars; return 1; }
    export WINE_ENV_RUN_DIR
    WINE_ENV_XVFB_PID=""

    export WINEDEBUG=-all
    # No installer prompts for the .NET and HTML engines.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    if ! _wine_env_find_loader || ! _wine_env_locale "$cache"; then
        wine_env_teardown
        return 1
    fi
    if [ "$mode" = private ] || ! _wine_env_display_works; then
        if ! _wine_env_xvfb "$WINE_ENV_RUN_DIR"; then
            wine_env_teardown
            return 1
        fi
    fi
    if ! _wine_env_template "$cache"; then
        wine_env_teardown
        return 1
    fi

    export HOME="$WINE_ENV_RUN_DIR/home"
    export WINEPREFIX="$WINE_ENV_RUN_DIR/prefix"
    mkdir -p "$HOME"
    if ! _wine_env_clone_template "$WINE_ENV_TEMPLATE" "$WINEPREFIX"; then
        _wine_env_log "could not copy the template prefix"
        wine_env_teardown
        return 1
    fi
    # A persistent server, and the prefix's services and desktop started now,
    # with no pipe among their streams, so that no later process starts them;
    # in a session of their own, out of reach of the terminal's Ctrl-C.
    setsid wineserver -p </dev/null >/dev/null 2>&1
    if ! setsid "$WINE64" wineboot </dev/null >"$WINE_ENV_RUN_DIR/wineboot.log" 2>&1; then
        _wine_env_log "wineboot failed in the copied prefix (see $WINE_ENV_RUN_DIR/wineboot.log)"
        cat "$WINE_ENV_RUN_DIR/wineboot.log" >&2
        wine_env_teardown
        return 1
    fi
    return 0
}

# Ends every Wine process of the bed, its wineserver and its Xvfb, removes the
# run's folder and gives the environment back its old values.  Bounded: it
# never waits more than about half a minute.
wine_env_teardown() {
    local run="${WINE_ENV_RUN_DIR:-}"
    if [ -z "$run" ]; then
        return 0
    fi
    if [ -d "${WINEPREFIX:-}" ]; then
        local server_dir
        server_dir=$(_wine_env_server_dir "$WINEPREFIX")
        _wine_env_stop_server
        # The server leaves its socket folder behind; it belongs to this prefix alone.
        [ -n "$server_dir" ] && rm -rf "$server_dir"
    fi
    if [ -n "${WINE_ENV_XVFB_PID:-}" ]; then
        kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
        local tries=0
        while kill -0 "$WINE_ENV_XVFB_PID" 2>/dev/null && [ "$tries" -lt 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        kill -9 "$WINE_ENV_XVFB_PID" 2>/dev/null || true
        wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    fi
    case "$run" in
        */wine-runs/run.*) rm -rf "$run" ;;
    esac
    unset WINE_ENV_RUN_DIR WINE_ENV_XVFB_PID WINE_ENV_TEMPLATE
    _wine_env_restore_vars
}

# Run as a program: set up, run the command given after "--", tear down, and
# exit with the command's status.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -uo pipefail
    if [ $# -lt 3 ] || { [ "$2" != -- ] && [ "${3:-}" != -- ]; }; then
        echo "usage: $0 BUILD_DIR [private|auto] -- COMMAND [ARGS...]" >&2
        exit 2
    fi
    build_dir="$1"
    display_mode=auto
    shift
    if [ "$1" != -- ]; then
        display_mode="$1"
        shift
    fi
    shift
    wine_env_setup "$build_dir" "$display_mode" || exit 1
    trap wine_env_teardown EXIT
    trap 'exit 130' INT TERM
    "$@"
    exit $?
fi
