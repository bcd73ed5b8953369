#!/usr/bin/env bash
# Builds the Windows program and the recorder simulator, and runs the
# program under Wine against the simulator's demo project. Closing the
# program ends the simulator. The program's exit code is this script's.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" || exit 1
. "$root/scripts/wine-env.sh"

build=${Q24_BUILD_ROOT:-build}/windows
mkdir -p "$build"
# Quiet when all is well; the whole log when configuring or building fails.
build_log="$build.run-build.log"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >"$build_log" 2>&1 &&
    cmake --build "$build" -j "$(nproc)" --target quill24 quill24-sim >>"$build_log" 2>&1 ||
    { cat "$build_log" >&2; echo "the build failed (log: $build_log)" >&2; exit 1; }
wine_prepare "$build" || exit 1
trap wine_stop_xvfb EXIT
wine_display || exit 1

# A pipe path of this run's own, so a second run or a test does not meet it.
device="\\\\.\\pipe\\quill24sim-$$"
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

QUILL24_DEVICE="$device" wine "$build/src/app/quill24.exe"
exit $?
