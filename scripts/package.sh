#!/usr/bin/env bash
# Builds what the Windows build ships: the installer
# (quill24-<version>-win64.exe) and the portable zip
# (quill24-<version>-portable.zip), in build/windows (or
# $Q24_BUILD_ROOT/windows), and prints their paths.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" || exit 1
. "$root/scripts/windows-build.sh"

build=${Q24_BUILD_ROOT:-build}/windows
echo "package.sh: building the installer and the portable zip in $build"
windows_build "$build" installer || exit 1
version=$(sed -n 's/^#define Q24_VERSION_TEXT "\(.*\)"$/\1/p' "$root/resources/resource_ids.h")
for package in "$build/quill24-$version-win64.exe" "$build/quill24-$version-portable.zip"; do
    [ -f "$package" ] || { echo "package.sh: $package was not made" >&2; exit 1; }
    echo "$package"
done
