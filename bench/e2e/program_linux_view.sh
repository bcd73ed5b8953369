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

# The Wine server of the prefix PREFIX.
wineserver_in_prefix() {
    process_in_prefix '(^|/)wineserver' "$1"
}

# Context switches of every thread of PID so far (each is one wake-up of
# a thread that waited, or one it was made to give up the core for).
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '$1 ~ /_ctxt_switches:/ {n += $2} END {print n + 0}'
}

# "TID:NAME SWITCHES" per thread of PID so far (the names Wine gives the
# threads, where it gives them).
thread_switches() {
    local t name
    for t in /proc/"$1"/task/*; do
        name=$(tr ' ' '_' <"$t/comm" 2>/dev/null)
        awk -v tid="${t##*/}:$name" '$1 ~ /_ctxt_switches:/ {n += $2} END {print tid, n + 0}' "$t/status" 2>/dev/null
    done | sort
}

# Reads SECONDS of PID and the prefix's Wine server and prints, for WHAT,
# the CPU of each (one core = 100 %), their wake-ups a second and those of
# the program's busiest threads.
#   rest_figures PID SERVER_PID SECONDS WHAT
rest_figures() {
    local pid=$1 server=$2 seconds=$3 what=$4 hz before after
    hz=$(getconf CLK_TCK)
    before=$(mktemp); after=$(mktemp)
    thread_switches "$pid" >"$before"
    local t0 s0 w0 st0 sw0 t1 s1 w1 st1 sw1
    t0=$(cpu_ticks "$pid"); w0=$(switches "$pid")
    st0=$(cpu_ticks "$server"); sw0=$(switches "$server"); s0=$(date +%s.%N)
    sleep "$seconds"
    t1=$(cpu_ticks "$pid"); w1=$(switches "$pid")
    st1=$(cpu_ticks "$server"); sw1=$(switches "$server"); s1=$(date +%s.%N)
    thread_switches "$pid" >"$after"
    awk -v what="$what" -v hz="$hz" -v s0="$s0" -v s1="$s1" -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" \
        -v st0="$st0" -v st1="$st1" -v sw0="$sw0" -v sw1="$sw1" 'BEGIN {
        d = s1 - s0
        printf "%s over %.1f s (Linux view): program %.2f %% of one core, %.0f wake-ups/s; Wine server %.2f %%, %.0f wake-ups/s\n",
               what, d, 100 * (t1 - t0) / hz / d, (w1 - w0) / d, 100 * (st1 - st0) / hz / d, (sw1 - sw0) / d }'
    join "$before" "$after" 2>/dev/null | awk -v d="$seconds" '{ r = ($3 - $2) / d; if (r >= 1) print r, $1 }' |
        sort -rn | head -8 | awk '{ printf "  thread %s: %.0f wake-ups/s\n", $2, $1 }'
    rm -f "$before" "$after"
}

# Where the resident memory of PID lies, from /proc/PID/smaps: "GROUP KB"
# per group of mappings (the program file, Wine's and the system's
# libraries, fonts, other files, the Unix heap, anonymous memory, which is
# the Windows heaps, stacks and pictures).
memory_breakdown() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / {
            name = $6
            if (name ~ /quill24\.exe$|bare_window\.exe$/) group = "program file"
            else if (name ~ /\.(ttf|ttc|otf|fon)$/) group = "fonts"
            else if (name ~ /\.(dll|so|drv|exe)(\.[0-9.]+)?$|\.so\./) group = "libraries (Wine and system)"
            else if (name == "[heap]") group = "Unix heap"
            else if (name == "" ) group = "anonymous (Windows heaps, stacks, pictures)"
            else if (name ~ /^\[/) group = "other " name
            else group = "other files"
            next
        }
        $1 == "Rss:" { kb[group] += $2 }
        END { for (g in kb) printf "%d %s\n", kb[g], g }' "/proc/$1/smaps" 2>/dev/null | sort -rn |
        awk '$1 >= 50 { kb = $1; $1 = ""; printf "  %-46s %6.1f MB\n", substr($0, 2), kb / 1024 }'
}
