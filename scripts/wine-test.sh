#!/usr/bin/env bash
# CTest's runner for Windows test programs:
#   wine-test.sh BUILD_DIR PROGRAM.exe [arguments...]
# Runs the program in the build tree's private Wine prefix on an X display
# and returns the program's own exit code.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"

build_dir=$1
shift
wine_prepare "$build_dir" || exit 1
trap wine_stop_xvfb EXIT
wine_display || exit 1
wine "$@"
