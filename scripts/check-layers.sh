#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own, when
# a quoted include names no header of the tree, or when the tree under src/
# is not the flat list of layers: a folder inside a library, or a folder
# directly under src/ that is no layer. Each folder is one library; the
# layers, bottom up, are listed below (the README's Architecture section says
# the same). tests/, bench/, fuzz/ and tools/ may
# include anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]
# Folder -> height.
layers = [
    ("resources", 0), ("src/kit", 0), ("src/geometry", 0),
    ("src/settings", 1),
    ("src/time", 2),
    ("src/link", 3), ("src/timeline", 3),
    ("sim", 4), ("src/usb", 4),
    ("src/hostdrive", 5),
    ("src/engine", 6),
    ("src/desktop", 7),
    ("src/strip_plans", 7),
    ("src/ui", 8),
    ("src/view", 9),
    ("src/dialogs", 10),
    ("src/app", 11),
]

height = dict(layers)
headers = {}
problems = []

src = os.path.join(root, "src")
for name in sorted(os.listdir(src)):
    path = os.path.join(src, name)
    if not os.path.isdir(path):
        continue
    if f"src/{name}" not in height:
        problems.append(f"src/{name}: a folder that is no layer")
    for inner in sorted(os.listdir(path)):
        if os.path.isdir(os.path.join(path, inner)):
            problems.append(f"src/{name}/{inner}: a folder inside a library; each library is one folder directly under src/")
for folder, _ in layers:
    top = os.path.join(root, folder)
    if not os.path.isdir(top):
        continue
    for name in sorted(os.listdir(top)):
        if name.endswith(".h"):
            if name in headers:
                problems.append(f"{folder}/{name}: the same header name is in {headers[name]}")
            headers[name] = folder

include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
for folder, _ in layers:
    top = os.path.join(root, folder)
    if not os.path.isdir(top):
        continue
    for name in sorted(os.listdir(top)):
        if not name.endswith((".h", ".cpp", ".c", ".rc")):
            continue
        rel = f"{folder}/{name}"
        with open(os.path.join(top, name), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                m = include.match(line)
                if not m:
                    continue
                target = m.group(1)
                if "/" in target:
                    problems.append(f"{rel}:{number}: \"{target}\": include headers by their bare name")
                    continue
                owner = headers.get(target)
                if owner is None:
                    if not os.path.exists(os.path.join(top, target)):
                        problems.append(f"{rel}:{number}: \"{target}\" is no header of the tree")
                    continue
                if owner == folder:
                    continue
                if height[owner] >= height[folder]:
                    problems.append(f"{rel}:{number}: \"{target}\" is in {owner}, not below {folder}")

for p in problems:
    print(p)
if problems:
    print(f"layering: {len(problems)} problem(s)")
    sys.exit(1)
PY
