# Sourced by the scripts that build the Windows tree.
#   windows_build BUILD_DIR TARGET...   configures BUILD_DIR (Release, the
#                                       mingw toolchain) once and builds the
#                                       targets: quiet when all is well, the
#                                       whole log when it fails.

windows_build() {
    local build=$1 root
    shift
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    mkdir -p "$build"
    local log="$build.build-$$.log"
    if cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >"$log" 2>&1 &&
        cmake --build "$build" -j "$(nproc)" --target "$@" >>"$log" 2>&1; then
        rm -f "$log"
        return 0
    fi
    cat "$log" >&2
    echo "the build failed (log: $log)" >&2
    return 1
}
