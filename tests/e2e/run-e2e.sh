#!/usr/bin/env bash
# CTest's runner for the end-to-end tests:
#   run-e2e.sh BUILD_DIR WIDTHxHEIGHT [--dpi N] DRIVER.exe [arguments...]
# Starts an Xvfb screen of that size for this run only (Wine takes the
# screen size from the X display), runs the driver under Wine on it, and
# stops the screen again. The driver's screenshot of the main window goes to
# BUILD_DIR/e2e-<size>.bmp.
# With --dpi the run has a Wine prefix of its own at that DPI (made once),
# and so a Wine server, a program instance and a simulator of its own: such
# runs go side by side with each other and with the runs in the shared
# prefix. The driver finds the DPI in Q24_E2E_DPI.
set -u
here=$(cd "$(dirname "$0")/../../scripts" && pwd)
# Start-menu entries made inside the prefix stay there: Wine's menu builder
# would copy them into the desktop's menus of the user running the tests.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"
. "$here/wine-env.sh"

build_dir=$1
size=$2
shift 2
dpi=
if [ "${1:-}" = --dpi ]; then
    dpi=$2
    shift 2
fi
wine_prepare "$build_dir" $dpi || exit 1

wine_start_xvfb "$size" || exit 1
trap wine_stop_xvfb EXIT
display=$Q24_XVFB_DISPLAY

# A Wine server started for another screen keeps that screen's size.
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
export DISPLAY=$display
export Q24_E2E_SCREENSHOT="$(cd "$build_dir" && pwd)/e2e-$size${dpi:+-dpi$dpi}.bmp"
if [ -n "$dpi" ]; then
    export Q24_E2E_DPI=$dpi
fi
wine "$@"
code=$?
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
exit $code
