#!/usr/bin/env bash
# Builds everything and runs every test:
#   native (Debug), native with ASan+UBSan, native with TSan, the fuzz targets
#   (clang, bounded runs), and the Windows build under Wine on Xvfb.
# Usage: scripts/test.sh [native|asan|tsan|fuzz|windows ...]   (default: all)
# Build trees go under build/ (or under $Q24_BUILD_ROOT when set).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"

jobs=$(nproc)
stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=(native asan tsan fuzz windows)

configure_and_build() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1 || { grep -E -B2 -A12 'error|FAILED' "$dir.build.log" | head -120; return 1; }
}

total_passed=0
total_failed=0
run_ctest() {
    local dir=$1 rc=0
    (cd "$dir" && ctest -j "$jobs" --output-on-failure --timeout 900) 2>&1 | tee "$dir.ctest.log" || rc=1
    # "NN% tests passed, F tests failed out of T"
    local line failed_n out_of
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$dir.ctest.log" | tail -1)
    if [ -n "$line" ]; then
        failed_n=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
        out_of=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
        total_passed=$((total_passed + out_of - failed_n))
        total_failed=$((total_failed + failed_n))
    fi
    return $rc
}

b=${Q24_BUILD_ROOT:-build}
mkdir -p "$b"
failed=()
for stage in "${stages[@]}"; do
    echo "== $stage"
    case $stage in
    native)
        configure_and_build "$b/native" -DCMAKE_BUILD_TYPE=Debug && run_ctest "$b/native" || failed+=("$stage") ;;
    asan)
        configure_and_build "$b/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQ24_SANITIZE=ON -DQ24_BENCH=OFF &&
            ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                run_ctest "$b/asan" || failed+=("$stage") ;;
    tsan)
        configure_and_build "$b/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQ24_TSAN=ON -DQ24_BENCH=OFF &&
            TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_ctest "$b/tsan" || failed+=("$stage") ;;
    fuzz)
        CC=clang CXX=clang++ configure_and_build "$b/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQ24_FUZZ=ON -DQ24_BENCH=OFF &&
            run_ctest "$b/fuzz" || failed+=("$stage") ;;
    windows)
        . "$root/scripts/wine-env.sh"
        trap wine_stop_xvfb EXIT
        configure_and_build "$b/windows" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" &&
            wine_prepare "$b/windows" && wine_display && run_ctest "$b/windows" || failed+=("$stage") ;;
    *)
        echo "unknown stage: $stage" >&2
        failed+=("$stage") ;;
    esac
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED stages: ${failed[*]}"
    echo "tests: $total_passed passed, $total_failed failed"
    exit 1
fi
echo "all stages passed: ${stages[*]}"
echo "tests: $total_passed passed, $total_failed failed"
