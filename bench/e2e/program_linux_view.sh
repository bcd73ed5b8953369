# Sourced by the figures scripts of bench/e2e: the Linux view of a Windows
# program they run under Wine (Wine does not report another process's CPU
# times, handles or GDI objects).

figures_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Builds TARGET of the Windows tree BUILD and starts its .exe with ARGS
# under Wine on a 1024 x 768 screen in the background, in the Wine prefix
# of RUN_DIR (a tree's own, or one beside it), its output into OUT; runner
# is then the run's process id.
#   start_figures RUN_DIR BUILD TARGET OUT [ARGS...]
start_figures() {
    cmake --build "$2" --target "$3" >/dev/null || return 1
    "$figures_root/tests/e2e/run-e2e.sh" "$1" 1024x768 "$2/tests/e2e/$3.exe" "${@:5}" >"$4" 2>&1 &
    runner=$!
}

# The newest process whose command line matches PATTERN and that runs in
# the Wine prefix PREFIX: other trees on the machine run the same programs
# at the same time.
process_in_prefix() {
    local p
    for p in $(pgrep -f "$1" | sort -rn); do
        tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qx "WINEPREFIX=$2" && { echo "$p"; return; }
    done
}

# quill24.exe in PREFIX.
program_in_prefix() {
    process_in_prefix '^[A-Z]:.*[\\/]quill24\.exe' "$1"
}

# Waits up to SECONDS for a line containing TEXT in FILE; false if none came.
wait_for_line() {
    local i
    for i in $(seq 1 $(($3 * 10))); do
        grep -q "$2" "$1" && return 0
        sleep 0.1
    done
    return 1
}

# User and system CPU ticks of PID so far.
cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat"
}

# A field of /proc/PID/status in KB (VmRSS, VmHWM).
status_kb() {
    awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status" 2>/dev/null
}
