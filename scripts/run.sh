#!/usr/bin/env bash
# Builds the Windows program and the recorder simulator, and runs the
# program under Wine against the simulator's demo project. Closing the
# program ends the simulator. The program's exit code is this script's.
# One line a step says what it is doing; everything else stays quiet.
#   scripts/run.sh [--dpi N]   N: the screen's dots per inch (96, 120, 144,
#                              192, ...), in a Wine prefix of that DPI's own
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" || exit 1
. "$root/scripts/wine-env.sh"
. "$root/scripts/windows-build.sh"

step() { echo "run.sh: $*"; }

dpi=
if [ "${1:-}" = "--dpi" ]; then
    dpi=${2:-}
    case $dpi in
    '' | *[!0-9]*) echo "run.sh: --dpi takes a whole number of dots per inch" >&2; exit 2 ;;
    esac
fi
build=${Q24_BUILD_ROOT:-build}/windows
step "building quill24.exe and quill24-sim.exe in $build"
windows_build "$build" quill24 quill24-sim || exit 1
prefix=wineprefix${dpi:+-dpi$dpi}
[ -f "$build/$prefix/.q24-ready" ] || step "preparing Wine${dpi:+ at $dpi DPI}, the first time only"
wine_prepare "$build" $dpi || exit 1
trap wine_stop_xvfb EXIT
# A display of its own is 1280 x 1024 at 96 DPI, as large in inches at
# another DPI.
width=$((1280 * ${dpi:-96} / 96))
height=$((1024 * ${dpi:-96} / 96))
if ! { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
    step "starting a display of its own ($width x $height)"
fi
wine_display "${width}x$height" || exit 1

# A pipe path of this run's own, so a second run or a test does not meet it.
device="\\\\.\\pipe\\quill24sim-$$"
step "starting the simulator on $device"
sim_log=$(mktemp)
wine "$build/sim/quill24-sim.exe" "$device" >"$sim_log" 2>&1 &
sim_pid=$!
stop_sim() {
    kill "$sim_pid" 2>/dev/null
    wait "$sim_pid" 2>/dev/null
    rm -f "$sim_log"
    wine_stop_xvfb
}
trap stop_sim EXIT
# The simulator says when its pipes are served.
for _ in $(seq 1 100); do
    grep -q "serving" "$sim_log" && break
    if ! kill -0 "$sim_pid" 2>/dev/null; then
        cat "$sim_log" >&2
        exit 1
    fi
    sleep 0.1
done

step "starting Tovex Quill24 (close it to end)"
QUILL24_DEVICE="$device" wine "$build/src/app/quill24.exe"
exit $?
