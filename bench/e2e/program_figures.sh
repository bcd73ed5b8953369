#!/usr/bin/env bash
# Figures of quill24.exe under Wine on a 1024 x 768 screen against the
# simulator, each beside a bare Win32 window (bench/e2e/bare_window_win32.cpp)
# measured in the same run: start-up time and the Windows view of memory
# from program_figures.exe; from Linux (Wine does not report another
# process's times) the CPU of the program and of the Wine server while
# connected and at rest, and their wake-ups a second; the peak resident
# size.
#   bench/e2e/program_figures.sh BUILD_DIR [ZOOM...]
# BUILD_DIR is the Windows build tree. The rest is measured once for each
# stored zoom step given (-6 .. 14, or "default" for none stored; without
# any, the default), each with the program started afresh: the first 2 s
# of the overview fetch after the start, then, once the program has
# settled (a second with nothing but polls at the simulator), 10 s at rest.
set -u
. "$(dirname "$0")/program_linux_view.sh"
build=$(cd "$1" && pwd)
shift
zooms=("$@")
[ ${#zooms[@]} -eq 0 ] && zooms=(default)
prefix=$build/wineprefix
out=$(mktemp)
figures=$(mktemp)
start_figures "$build" "$build" program_figures "$out" "${zooms[@]}" || exit 1
for zoom in "${zooms[@]}"; do
    if wait_for_line "$out" "measuring the fetch at zoom $zoom " 90; then
        pid=$(program_in_prefix "$prefix")
        server=$(wineserver_in_prefix "$prefix")
        [ -n "$pid" ] && [ -n "$server" ] &&
            rest_figures "$pid" "$server" 2 "fetching the overviews after the start at zoom $zoom" >>"$figures"
    fi
    wait_for_line "$out" "measuring idle at zoom $zoom " 90 || break
    pid=$(program_in_prefix "$prefix")
    server=$(wineserver_in_prefix "$prefix")
    if [ -n "$pid" ] && [ -n "$server" ]; then
        rest_figures "$pid" "$server" 10 "at rest at zoom $zoom, connected and stopped" >>"$figures"
        echo "peak resident size, the program at zoom $zoom (Linux view, Wine included): $(( $(status_kb "$pid" VmHWM) / 1024 )) MB; resident now by mapping:" >>"$figures"
        memory_breakdown "$pid" >>"$figures"
    fi
done
if wait_for_line "$out" "measuring bare window" 90; then
    bare=$(process_in_prefix '^[A-Z]:.*[\\/]bare_window\.exe' "$prefix")
    server=$(wineserver_in_prefix "$prefix")
    if [ -n "$bare" ] && [ -n "$server" ]; then
        rest_figures "$bare" "$server" 10 "a bare window at rest" >>"$figures"
        echo "peak resident size, a bare window (Linux view, Wine included): $(( $(status_kb "$bare" VmHWM) / 1024 )) MB; resident now by mapping:" >>"$figures"
        memory_breakdown "$bare" >>"$figures"
    fi
fi
wait "$runner"
grep -v "^measuring" "$out" | grep -v "CPU while"
cat "$figures"
echo "aims at rest (at every stored zoom): program <= 0.5 % of a core, Wine server <= 1 %; waking for the 40 ms status poll and what it changes only"
# Each zoom's rest beside the aims and the bare window of the same run.
awk '
    function value(line, after,    rest) { rest = substr(line, index(line, after) + length(after)); return rest + 0 }
    /^a bare window at rest over/ {
        bare = sprintf("bare window: program %.2f %%, %d wake-ups/s, Wine server %.2f %%", value($0, "(Linux view): program "),
                       value($0, "of one core, "), value($0, "Wine server "))
    }
    /^at rest at zoom / {
        zoom[++n] = $5; sub(",", "", zoom[n])
        line[n] = sprintf("program %.2f %% (aim <= 0.5 %%), %d wake-ups/s; Wine server %.2f %% (aim <= 1 %%)",
                          value($0, "(Linux view): program "), value($0, "of one core, "), value($0, "Wine server "))
    }
    END { for (i = 1; i <= n; ++i) printf "at rest at zoom %s: %s; %s\n", zoom[i], line[i], bare }' "$figures"
echo "aim for memory: within 20 MB of the bare window, flat over an hour (bench/e2e/soak.sh samples it every minute)"
rm -f "$out" "$figures"
