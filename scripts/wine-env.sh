# Sourced by the scripts that run Windows programs: a private, quiet Wine
# prefix in the build tree and an X display for anything with a window.
#   wine_prepare BUILD_DIR   creates the prefix once and sets WINEPREFIX
#   wine_display             makes sure DISPLAY names a running X server

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

wine_prepare() {
    local build_dir
    build_dir=$(cd "$1" && pwd) || return 1
    export WINEPREFIX="$build_dir/wineprefix"
    [ -f "$WINEPREFIX/.q24-ready" ] && return 0
    (
        # One creator at a time when tests start in parallel.
        exec 9>"$build_dir/.wineprefix.lock"
        flock 9
        [ -f "$WINEPREFIX/.q24-ready" ] && exit 0
        rm -rf "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
        # Without a window manager Wine otherwise waits 2 s whenever a captioned
        # window closes.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.q24-ready"
    )
}

wine_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    local n
    for n in $(seq 90 120); do
        if [ -e "/tmp/.X11-unix/X$n" ] && DISPLAY=:$n xdpyinfo >/dev/null 2>&1; then
            export DISPLAY=:$n
            return 0
        fi
    done
    for n in $(seq 90 120); do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        local i
        for i in $(seq 1 50); do
            if DISPLAY=:$n xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=:$n
                return 0
            fi
            sleep 0.1
        done
    done
    echo "no X display could be started" >&2
    return 1
}
