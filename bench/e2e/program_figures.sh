#!/usr/bin/env bash
# Figures of quill24.exe under Wine on a 1024 x 768 screen against the
# simulator: start-up time and the Windows view of memory from
# program_figures.exe, the CPU used while connected and idle and the peak
# resident size from Linux (Wine does not report another process's times).
#   bench/e2e/program_figures.sh BUILD_DIR   (the Windows build tree)
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
cmake --build "$build" --target program_figures >/dev/null || exit 1
out=$(mktemp)
"$root/tests/e2e/run-e2e.sh" "$build" 1024x768 "$build/tests/e2e/program_figures.exe" >"$out" 2>&1 &
runner=$!
for _ in $(seq 1 300); do
    grep -q "measuring idle" "$out" && break
    sleep 0.1
done
pid=$(pgrep -o -f '^[A-Z]:.*[\\/]quill24\.exe')
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
if [ -n "$pid" ]; then
    hz=$(getconf CLK_TCK)
    t0=$(ticks); s0=$(date +%s.%N)
    sleep 10
    t1=$(ticks); s1=$(date +%s.%N)
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
fi
wait "$runner"
grep -v "^measuring" "$out" | grep -v "CPU while"
rm -f "$out"
if [ -n "$pid" ]; then
    awk -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v hz="$hz" -v hwm="$hwm" 'BEGIN {
        printf "CPU while connected and idle (Linux view): %.2f %% of one core over %.1f s\n",
               100 * (t1 - t0) / hz / (s1 - s0), s1 - s0
        printf "peak resident size (Linux view, Wine included): %.1f MB\n", hwm / 1024 }'
fi
