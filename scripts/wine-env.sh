# Sourced by the scripts that run Windows programs: a private, quiet Wine
# prefix in the build tree and an X display for anything with a window.
#   wine_prepare BUILD_DIR [DPI]
#                            creates the prefix once and sets WINEPREFIX;
#                            with DPI, a prefix of its own at that DPI
#   wine_display [SIZE]      makes sure DISPLAY names a running X server,
#                            starting one of its own (SIZE, 1280x1024) when
#                            it does not
#   wine_start_xvfb SIZE     starts a screen of that size (wine_stop_xvfb)

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

wine_prepare() {
    local build_dir dpi=${2:-} name=wineprefix
    build_dir=$(cd "$1" && pwd) || return 1
    [ -n "$dpi" ] && name=wineprefix-dpi$dpi
    export WINEPREFIX="$build_dir/$name"
    [ -f "$WINEPREFIX/.q24-ready" ] && return 0
    (
        # One creator at a time when tests start in parallel.
        exec 9>"$build_dir/.$name.lock"
        flock 9
        [ -f "$WINEPREFIX/.q24-ready" ] && exit 0
        rm -rf "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
        # Without a window manager Wine otherwise waits 2 s whenever a captioned
        # window closes.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        if [ -n "$dpi" ]; then
            # Wine 8 takes the screen's DPI from this one value, read by
            # each process once, when it starts (a change reaches the
            # processes started after it, whatever server runs):
            # GetDeviceCaps(LOGPIXELSX/Y), GetDpiForSystem and
            # GetDpiForWindow all answer it, and the dialog manager's fonts
            # scale by it. Every process is per-monitor aware from its start
            # (SetProcessDpiAwarenessContext answers "access denied" for the
            # older contexts and "invalid parameter" for per-monitor v2),
            # every monitor has this one DPI, and no window is ever moved to
            # another: the DPI e2e groups bring WM_DPICHANGED themselves.
            wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        fi
        wineserver -w
        touch "$WINEPREFIX/.q24-ready"
    )
}

# Starts an Xvfb screen of SIZE (WIDTHxHEIGHT) on a display number the X
# server picks itself (-displayfd), so it never meets another one; sets
# Q24_XVFB_DISPLAY and Q24_XVFB_PID. Whoever starts it stops it with
# wine_stop_xvfb.
wine_start_xvfb() {
    local size=$1 numbers n= i
    numbers=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$numbers" >/dev/null 2>&1 &
    Q24_XVFB_PID=$!
    for i in $(seq 1 100); do
        n=$(head -n1 "$numbers" 2>/dev/null)
        [ -n "$n" ] && DISPLAY=:$n xdpyinfo >/dev/null 2>&1 && break
        n=
        kill -0 "$Q24_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$numbers"
    if [ -z "$n" ]; then
        wine_stop_xvfb
        echo "no Xvfb screen of $size could be started" >&2
        return 1
    fi
    Q24_XVFB_DISPLAY=:$n
}

wine_stop_xvfb() {
    if [ -n "${Q24_XVFB_PID:-}" ]; then
        kill "$Q24_XVFB_PID" 2>/dev/null
        wait "$Q24_XVFB_PID" 2>/dev/null
    fi
    Q24_XVFB_PID=
    Q24_XVFB_DISPLAY=
}

# Keeps a DISPLAY that names a running X server; otherwise starts a screen of
# this script's own (1280 x 1024). The script that sourced this file stops it
# with wine_stop_xvfb when it ends.
wine_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    wine_start_xvfb "${1:-1280x1024}" || return 1
    export DISPLAY=$Q24_XVFB_DISPLAY
}
