#!/usr/bin/env bash
# Builds the Windows program and runs it under Wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
. "$root/scripts/wine-env.sh"

mkdir -p build
cmake -S "$root" -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build build/windows -j "$(nproc)" --target quill24 >/dev/null
wine_prepare build/windows
wine_display
wine build/windows/src/quill24.exe
