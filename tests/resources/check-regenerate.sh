#!/usr/bin/env bash
# Regenerates every generated resource into a scratch folder and compares
# it byte for byte, file for file, with what is committed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$root/tools/generate-resources.sh" "$scratch"
if ! diff -r "$root/resources/generated" "$scratch"; then
    echo "resources/generated differs from what tools/generate-resources.sh makes;" >&2
    echo "run tools/generate-resources.sh and commit the result" >&2
    exit 1
fi
echo "resources/generated: $(ls "$scratch" | wc -l) files regenerate identically"
