#!/usr/bin/env bash
# CTest's runner for the end-to-end tests:
#   run-e2e.sh BUILD_DIR WIDTHxHEIGHT DRIVER.exe [arguments...]
# Starts an Xvfb screen of that size for this run only (Wine takes the
# screen size from the X display), runs the driver under Wine on it, and
# stops the screen again. The driver's screenshot of the main window goes to
# BUILD_DIR/e2e-<size>.bmp.
set -u
here=$(cd "$(dirname "$0")/../../scripts" && pwd)
# Start-menu entries made inside the prefix stay there: Wine's menu builder
# would copy them into the desktop's menus of the user running the tests.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"
. "$here/wine-env.sh"

build_dir=$1
size=$2
shift 2
wine_prepare "$build_dir" || exit 1

display=
xvfb_pid=
for n in $(seq 130 170); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for i in $(seq 1 50); do
        if DISPLAY=:$n xdpyinfo >/dev/null 2>&1; then
            display=:$n
            break
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$display" ] && break
    kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=
done
if [ -z "$display" ]; then
    echo "no Xvfb screen of $size could be started" >&2
    exit 1
fi
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null' EXIT

# A Wine server started for another screen keeps that screen's size.
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
export DISPLAY=$display
export Q24_E2E_SCREENSHOT="$(cd "$build_dir" && pwd)/e2e-$size.bmp"
wine "$@"
code=$?
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
exit $code
